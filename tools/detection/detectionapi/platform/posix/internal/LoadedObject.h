#pragma once

// The loaded object (program or shared library) that holds an address, from the loader's list of
// objects: dladdr would answer the same and also look for the nearest symbol, a walk over the
// object's whole symbol table that costs more than everything else here.

#include <string>

namespace Platform
{
namespace Internal
{

struct LoadedObject
{
    std::string path;             ///< as dladdr names it: the program by the name it was started with
    const void* header = nullptr; ///< its ELF header as mapped; null when no segment maps it
};

/// The object one of whose segments holds address; false when none does.
bool FindLoadedObject(const void* address, LoadedObject& found);

}  // namespace Internal
}  // namespace Platform
