// The least a default run of detect has to do, as a program of its own: start a C++ process, load
// the library and its three shipped modules, load the Vulkan loader and ask its instance version,
// and read the files that cat reads in bench/detect-run.sh. Nothing is measured or judged; the
// time of this program is the floor under the default run on the machine at hand.
// Usage: detect-floor PLUGIN-FOLDER [vulkan: 1 or 0]
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s PLUGIN-FOLDER [1|0]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The library first, as the host's own link does; then the modules, as discovery does.
    for (const std::string name : {folder + "/../libdetectionapi.so.1", folder + "/hardware.tst",
                                   folder + "/system.tst", folder + "/system.intr"})
    {
        if (dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL) == nullptr)
        {
            std::fprintf(stderr, "%s\n", dlerror());
            return 1;
        }
    }
    if (argc < 3 || argv[2][0] != '0')
    {
        using GetProcAddress = void* (*)(void*, const char*);
        using EnumerateVersion = std::int32_t (*)(std::uint32_t*);
        if (void* loader = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL))
        {
            const auto get = reinterpret_cast<GetProcAddress>(dlsym(loader, "vkGetInstanceProcAddr"));
            const auto enumerate = get != nullptr
                                       ? reinterpret_cast<EnumerateVersion>(get(nullptr, "vkEnumerateInstanceVersion"))
                                       : nullptr;
            std::uint32_t version = 0;
            if (enumerate != nullptr)
                enumerate(&version);
            dlclose(loader);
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
