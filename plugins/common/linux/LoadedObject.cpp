#include "LoadedObject.h"

#include <errno.h>
#include <link.h>

#include <cstdint>

namespace PluginCommon::Linux
{
namespace
{
struct Search
{
    std::uintptr_t address;
    LoadedObject* found;
    bool first = true;
};

int Visit(dl_phdr_info* info, std::size_t, void* data)
{
    Search& search = *static_cast<Search*>(data);
    // The loader lists the program first, without a name: dladdr names it as it was started.
    const bool program = search.first;
    search.first = false;
    bool holds = false;
    const void* header = nullptr;
    for (ElfW(Half) index = 0; index < info->dlpi_phnum; ++index)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[index];
        if (segment.p_type != PT_LOAD)
            continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        if (search.address >= begin && search.address - begin < segment.p_memsz)
            holds = true;
        // The header is the file's first bytes: the segment mapped from offset 0 holds it.
        if (segment.p_offset == 0 && header == nullptr)
            header = reinterpret_cast<const void*>(begin);
    }
    if (!holds)
        return 0;
    const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    search.found->path = program && *name == '\0' ? program_invocation_name : name;
    search.found->header = header;
    return 1;
}
}  // namespace

bool FindLoadedObject(const void* address, LoadedObject& found)
{
    Search search{reinterpret_cast<std::uintptr_t>(address), &found};
    return dl_iterate_phdr(&Visit, &search) != 0;
}

}  // namespace PluginCommon::Linux
