// A minimal host for the localization tests. Its arguments are steps, run in order:
//   set <path>   SetIniPath(path)
//   get <key>    print GetLocalizedString(key) on a line of its own
// Anything else is a usage error (exit status 2).

#include <cstdio>
#include <cstring>
#include <string>

#include "detectionapi/detectionapi.h"

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "set") == 0)
            SetIniPath(argv[i + 1]);
        else if (std::strcmp(argv[i], "get") == 0)
            std::printf("%s\n", GetLocalizedString(argv[i + 1]).c_str());
        else
            return 2;
    }
    return argc % 2 == 1 ? 0 : 2;
}
