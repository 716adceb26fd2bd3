#include "detectionapi/platform/Registry.h"

#include "detectionapi/platform/posix/registry/RegistryStore.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

using Platform::Internal::Change;
using Platform::Internal::Root;

// What an open key handle refers to. Reads see the store as it was when the key was opened,
// so a list read through one key comes from one commit; changes wait here until the close.
struct Detection::RegistryKeyHandle
{
    Root root;
    std::vector<std::string> path;
    std::uint32_t access;
    std::shared_ptr<const Platform::Internal::Key> tree;
    bool mustCreate;  // the key did not exist when it was opened
    std::vector<Change> changes;
    std::unordered_map<std::string, std::size_t> changeIndex;  // folded name -> changes
};

namespace Platform
{
namespace Registry
{
namespace
{

// The longest names the Windows registry takes; kept here too so that settings written on one
// platform can be written on the other.
const std::size_t kMaxKeyNameLength = 255;
const std::size_t kMaxValueNameLength = 16383;

using Handle = Detection::RegistryKeyHandle;

std::mutex& HandlesMutex()
{
    static std::mutex* mutex = new std::mutex;  // outlives every static destructor
    return *mutex;
}

// Every open handle, so that a closed or made-up handle is refused rather than followed.
std::unordered_map<HKEY, std::unique_ptr<Handle>>& Handles()
{
    static auto* handles = new std::unordered_map<HKEY, std::unique_ptr<Handle>>;
    return *handles;
}

bool RootOf(HKEY key, Root& root)
{
    if (key == HKEY_CURRENT_USER)
    {
        root = Root::CurrentUser;
        return true;
    }
    if (key == HKEY_LOCAL_MACHINE)
    {
        root = Root::LocalMachine;
        return true;
    }
    return false;
}

// Where a key handle points, copied out so the store can be used without holding the mutex.
struct Target
{
    Root root;
    std::vector<std::string> path;
    std::uint32_t access;
};

// Call with the handles mutex held.
long Resolve(HKEY key, Target& target, Handle** handle)
{
    if (handle)
        *handle = nullptr;
    if (RootOf(key, target.root))
    {
        target.path.clear();
        target.access = AccessAll;
        return Success;
    }
    auto found = Handles().find(key);
    if (found == Handles().end())
        return ErrorInvalidHandle;
    target.root = found->second->root;
    target.path = found->second->path;
    target.access = found->second->access;
    if (handle)
        *handle = found->second.get();
    return Success;
}

long ResolveCopy(HKEY key, Target& target)
{
    std::lock_guard<std::mutex> guard(HandlesMutex());
    return Resolve(key, target, nullptr);
}

// Key names cannot hold a backslash: it separates them. One trailing backslash is tolerated.
long AppendPath(const char* subKey, std::vector<std::string>& path)
{
    if (!subKey || !*subKey)
        return Success;
    const std::string text(subKey);
    if (text[0] == '\\')
        return ErrorBadPathname;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        if (end == start)
            return ErrorBadPathname;
        if (end - start > kMaxKeyNameLength)
            return ErrorInvalidParameter;
        path.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return Success;
}

long Open(HKEY parent, const char* subKey, std::uint32_t access, HKEY* result, bool create, std::uint32_t* disposition)
{
    if (!result)
        return ErrorInvalidParameter;
    *result = nullptr;
    Target target;
    long status = ResolveCopy(parent, target);
    if (status != Success)
        return status;
    status = AppendPath(subKey, target.path);
    if (status != Success)
        return status;

    std::shared_ptr<const Internal::Key> tree;
    status = Internal::LoadStore(target.root, tree);
    if (status != Success)
        return status;
    const bool exists = tree->Find(target.path) != nullptr;
    if (!exists && !create)
        return ErrorFileNotFound;
    if (!exists && !(target.access & AccessCreateSubKey))
        return ErrorAccessDenied;

    auto handle = std::make_unique<Handle>();
    handle->root = target.root;
    handle->path = std::move(target.path);
    handle->access = access;
    handle->tree = std::move(tree);
    handle->mustCreate = !exists;
    HKEY key = handle.get();
    {
        std::lock_guard<std::mutex> guard(HandlesMutex());
        Handles()[key] = std::move(handle);
    }
    *result = key;
    if (disposition)
        *disposition = exists ? OpenedExistingKey : CreatedNewKey;
    return Success;
}

bool IsValueType(std::uint32_t type)
{
    return type == TypeSz || type == TypeBinary || type == TypeDword || type == TypeMultiSz;
}

long CopyOut(const std::string& data, std::uint32_t stored, std::uint32_t* type, unsigned char* buffer,
             std::uint32_t* size)
{
    if (type)
        *type = stored;
    if (!size)
        return Success;
    const auto length = static_cast<std::uint32_t>(data.size());
    if (buffer)
    {
        if (*size < length)
        {
            *size = length;
            return ErrorMoreData;
        }
        if (length > 0)
            std::memcpy(buffer, data.data(), length);
    }
    *size = length;
    return Success;
}

}  // namespace

long CreateKey(HKEY parent, const char* subKey, std::uint32_t access, HKEY* result, std::uint32_t* disposition)
{
    return Open(parent, subKey, access, result, true, disposition);
}

long OpenKey(HKEY parent, const char* subKey, std::uint32_t access, HKEY* result)
{
    return Open(parent, subKey, access, result, false, nullptr);
}

long QueryValue(HKEY key, const char* name, std::uint32_t* type, unsigned char* data, std::uint32_t* size)
{
    if (data && !size)
        return ErrorInvalidParameter;
    const std::string valueName = name ? name : "";
    Target target;
    std::shared_ptr<const Internal::Key> tree;
    {
        std::lock_guard<std::mutex> guard(HandlesMutex());
        Handle* handle;
        const long status = Resolve(key, target, &handle);
        if (status != Success)
            return status;
        if (!(target.access & AccessQueryValue))
            return ErrorAccessDenied;
        if (handle)
        {
            // What was set through this key and is not committed yet is read first.
            auto changed = handle->changeIndex.find(Internal::FoldRegistryName(valueName));
            if (changed != handle->changeIndex.end())
            {
                const Change& change = handle->changes[changed->second];
                return CopyOut(change.data, change.type, type, data, size);
            }
            tree = handle->tree;
        }
    }
    if (!tree)
    {
        const long status = Internal::LoadStore(target.root, tree);
        if (status != Success)
            return status;
    }
    const Internal::Key* stored = tree->Find(target.path);
    const Internal::Value* value = stored ? stored->FindValue(valueName) : nullptr;
    if (!value)
        return ErrorFileNotFound;
    return CopyOut(value->data, value->type, type, data, size);
}

long SetValue(HKEY key, const char* name, std::uint32_t type, const unsigned char* data, std::uint32_t size)
{
    if (!IsValueType(type) || (!data && size > 0))
        return ErrorInvalidParameter;
    const std::string valueName = name ? name : "";
    if (valueName.size() > kMaxValueNameLength)
        return ErrorInvalidParameter;
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);

    Target target;
    std::unique_lock<std::mutex> guard(HandlesMutex());
    Handle* handle;
    const long status = Resolve(key, target, &handle);
    if (status != Success)
        return status;
    if (!(target.access & AccessSetValue))
        return ErrorAccessDenied;
    if (!handle)
    {
        // A root key is never closed, so what is set on it directly is stored at once.
        guard.unlock();
        return Internal::CommitStore(target.root, {}, {Change{valueName, type, std::move(bytes)}});
    }
    auto inserted = handle->changeIndex.emplace(Internal::FoldRegistryName(valueName), handle->changes.size());
    if (inserted.second)
    {
        handle->changes.push_back(Change{valueName, type, std::move(bytes)});
    }
    else
    {
        Change& change = handle->changes[inserted.first->second];  // keeps the first name's case
        change.type = type;
        change.data = std::move(bytes);
    }
    return Success;
}

long CloseKey(HKEY key)
{
    Root root;
    if (RootOf(key, root))
        return Success;
    std::unique_ptr<Handle> handle;
    {
        std::lock_guard<std::mutex> guard(HandlesMutex());
        auto found = Handles().find(key);
        if (found == Handles().end())
            return ErrorInvalidHandle;
        handle = std::move(found->second);
        Handles().erase(found);
    }
    if (handle->changes.empty() && !handle->mustCreate)
        return Success;
    return Internal::CommitStore(handle->root, handle->path, handle->changes);
}

std::string LastStoreFailure()
{
    return Internal::LastCommitFailure();
}

}  // namespace Registry
}  // namespace Platform
