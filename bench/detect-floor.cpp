// The least a default run of detect has to do, as a program of its own: start a C++ process, load
// the library and the shipped modules as discovery finds them (every *.tst and *.intr below the
// library's folder), and read the files that cat reads in bench/detect-run.sh. No driver or
// graphics library: the default run loads none. Nothing is measured or judged; the time of this
// program is the floor under the default run on the machine at hand.
// Usage: detect-floor LIBRARY-FOLDER
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
bool EndsWith(const std::string& name, const char* suffix)
{
    const std::string end = suffix;
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Every module file below folder, as the plug-in discovery walks it.
void FindModules(const std::string& folder, std::vector<std::string>& modules)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (entry->d_type == DT_DIR)
            FindModules(folder + "/" + name, modules);
        else if (EndsWith(name, ".tst") || EndsWith(name, ".intr"))
            modules.push_back(folder + "/" + name);
    }
    closedir(directory);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s LIBRARY-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The library first, as the host's own link does; then the modules, as discovery does.
    std::vector<std::string> modules{folder + "/libdetectionapi.so.1"};
    FindModules(folder, modules);
    for (const std::string& name : modules)
    {
        if (dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL) == nullptr)
        {
            std::fprintf(stderr, "%s\n", dlerror());
            return 1;
        }
    }
    char buffer[65536];
    for (const char* file : {"/proc/cpuinfo", "/proc/meminfo", "/etc/os-release", "/proc/sys/kernel/osrelease"})
    {
        const int fd = open(file, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            std::fwrite(buffer, 1, static_cast<std::size_t>(got), stdout);
        close(fd);
    }
    return 0;
}
