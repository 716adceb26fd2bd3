// The disk behind a path and the system disk's partition style: the volume of the path, its drive
// type, then what its disk tells through the storage and disk control codes, which answer a
// handle opened without any access right (no administrator needed).
#include "../StorageInfo.h"

#include <windows.h>
#include <winioctl.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace SystemTests
{
namespace
{
// Gives the empty result itself, so that a function returning an optional string can write "return
// Fail(...)". VolumeOf and OpenVolume have other result types and return their own empty value
// after calling it.
std::optional<std::string> Fail(std::string* whyMissing, const std::string& why)
{
    if (whyMissing != nullptr)
        *whyMissing = why;
    return std::nullopt;
}

// Reads the thread's last error, so it must be called before another Windows call can replace it.
std::string Failed(const char* call)
{
    return std::string(call) + " failed, error " + std::to_string(GetLastError());
}

// std::unique_ptr calls this only for a handle that is not null, so an empty Handle closes
// nothing.
struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The root of the volume holding path ("C:\", "\\server\share\", "C:\mnt\data\").
std::optional<std::wstring> VolumeOf(const std::string& path, std::string* whyMissing)
{
    std::wstring wide;
    try
    {
        wide = std::filesystem::path(path).wstring();
    }
    catch (const std::system_error& error)  // a name the code page cannot convert
    {
        Fail(whyMissing, path + ": " + error.what());
        return std::nullopt;
    }
    wchar_t volume[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(wide.c_str(), volume, MAX_PATH))
    {
        Fail(whyMissing, Failed("GetVolumePathNameW"));
        return std::nullopt;
    }
    return std::wstring(volume);
}

// The volume's device, opened for control codes only: "\\.\C:" for a drive letter, else the
// volume's name without its final backslash.
Handle OpenVolume(const std::wstring& root, std::string* whyMissing)
{
    std::wstring device;
    if (root.size() == 3 && root[1] == L':' && root[2] == L'\\')
    {
        device = L"\\\\.\\" + root.substr(0, 2);
    }
    else
    {
        wchar_t name[MAX_PATH + 1] = {};
        // This call needs the final backslash that a volume root carries. CreateFileW below must
        // not get it: with the backslash the name means the root directory, not the volume.
        if (!GetVolumeNameForVolumeMountPointW(root.c_str(), name, MAX_PATH))
        {
            Fail(whyMissing, Failed("GetVolumeNameForVolumeMountPointW"));
            return Handle();
        }
        device = name;
        if (!device.empty() && device.back() == L'\\')
            device.pop_back();
    }
    const HANDLE handle =
        CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // INVALID_HANDLE_VALUE is not null. Turning it into an empty Handle lets callers test with "!"
    // and keeps CloseHandle from being called on it.
    if (handle == INVALID_HANDLE_VALUE)
    {
        Fail(whyMissing, Failed("CreateFileW of the volume"));
        return Handle();
    }
    return Handle(handle);
}

// Descriptor must be the structure that belongs to property. A shorter answer counts as a failure:
// fields it did not fill would keep the caller's zeros, and a zero IncursSeekPenalty would read as
// "ssd".
template <class Descriptor>
bool QueryProperty(HANDLE volume, STORAGE_PROPERTY_ID property, Descriptor& descriptor)
{
    STORAGE_PROPERTY_QUERY query = {};
    query.PropertyId = property;
    query.QueryType = PropertyStandardQuery;
    DWORD returned = 0;
    return DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &descriptor, sizeof descriptor,
                           &returned, nullptr) != 0 &&
           returned >= sizeof descriptor;
}
}  // namespace

// Each path is asked of the system afresh: nothing read to keep.
DiskSurvey::DiskSurvey() = default;

DiskSurvey::~DiskSurvey() = default;

std::optional<std::string> StorageKind(const std::string& path, std::string* whyMissing)
{
    const std::optional<std::wstring> root = VolumeOf(path, whyMissing);
    if (!root)
        return std::nullopt;
    // Comes before OpenVolume because a network share has no local volume device to open. Fixed,
    // removable and optical drives go on to the questions below.
    switch (GetDriveTypeW(root->c_str()))
    {
    case DRIVE_REMOTE:
        return std::string("network");
    case DRIVE_RAMDISK:
        return std::string("memory");
    case DRIVE_UNKNOWN:
    case DRIVE_NO_ROOT_DIR:
        return Fail(whyMissing, "GetDriveTypeW: not a volume");
    default:
        break;
    }
    const Handle volume = OpenVolume(*root, whyMissing);
    if (!volume)
        return std::nullopt;
    STORAGE_ADAPTER_DESCRIPTOR adapter = {};
    // A failed adapter query does not end the search, as the seek penalty can still decide. The
    // bus is asked first because an NVMe disk has no seek penalty either and would otherwise end
    // as "ssd".
    if (QueryProperty(volume.get(), StorageAdapterProperty, adapter))
    {
        if (adapter.BusType == BusTypeNvme)
            return std::string("nvme");
        if (adapter.BusType == BusTypeVirtual || adapter.BusType == BusTypeFileBackedVirtual)
            return std::string("virtual");
    }
    DEVICE_SEEK_PENALTY_DESCRIPTOR seek = {};
    if (!QueryProperty(volume.get(), StorageDeviceSeekPenaltyProperty, seek))
        return Fail(whyMissing, Failed("IOCTL_STORAGE_QUERY_PROPERTY (StorageDeviceSeekPenaltyProperty)"));
    return std::string(seek.IncursSeekPenalty ? "hdd" : "ssd");
}

std::optional<std::string> SystemPartitionStyle(std::string* whyMissing)
{
    wchar_t system[MAX_PATH + 1] = {};
    // Gives the system's own directory, where GetWindowsDirectoryW may give a user's private one
    // on a terminal server. When the buffer is too small the result is the length needed, hence
    // the test against MAX_PATH.
    const UINT length = GetSystemWindowsDirectoryW(system, MAX_PATH);
    if (length == 0 || length > MAX_PATH)
        return Fail(whyMissing, Failed("GetSystemWindowsDirectoryW"));
    wchar_t volumeRoot[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(system, volumeRoot, MAX_PATH))
        return Fail(whyMissing, Failed("GetVolumePathNameW"));
    const Handle volume = OpenVolume(volumeRoot, whyMissing);
    if (!volume)
        return std::nullopt;
    PARTITION_INFORMATION_EX partition = {};
    DWORD returned = 0;
    // Asked through a volume handle, this describes the partition the volume lies on, and the
    // style in the answer is that of its disk.
    if (!DeviceIoControl(volume.get(), IOCTL_DISK_GET_PARTITION_INFO_EX, nullptr, 0, &partition, sizeof partition,
                         &returned, nullptr))
        return Fail(whyMissing, Failed("IOCTL_DISK_GET_PARTITION_INFO_EX"));
    switch (partition.PartitionStyle)
    {
    case PARTITION_STYLE_GPT:
        return std::string("gpt");
    case PARTITION_STYLE_MBR:
        return std::string("mbr");
    // Raw means neither of the two tables, which is an answer and not a failure; a style not
    // listed here fails with its number.
    case PARTITION_STYLE_RAW:
        return std::string("none");
    default:
        return Fail(whyMissing, "IOCTL_DISK_GET_PARTITION_INFO_EX: partition style " +
                                    std::to_string(static_cast<int>(partition.PartitionStyle)));
    }
}
}  // namespace SystemTests
