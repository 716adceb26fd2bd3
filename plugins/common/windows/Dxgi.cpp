/*
 * Collects the graphics adapters with their outputs and driver model versions, calling dxgi.dll
 * and gdi32.dll through pointers looked up at run time. ListDxgiAdapters makes a factory, walks
 * the adapters by index and, within each, its outputs, and copies what they tell into plain
 * structs. A failure to load DXGI, make the factory or enumerate adapters turns the whole answer
 * into an unknown with its reason, while an adapter that cannot be described is merely left out.
 */
#include "common/windows/Dxgi.h"

#include "common/SharedLibrary.h"

#include <windows.h>

#include <cstdio>

namespace PluginCommon::Windows
{
namespace
{
// From the DXGI documentation; only what is used here. Interfaces are called through their
// virtual tables by slot: IUnknown 0-2, IDXGIObject 3-6, then the interface's own.
constexpr GUID FactoryId = {0x770aae78, 0xf26f, 0x4dba, {0xa8, 0x29, 0x25, 0x3c, 0x83, 0xd1, 0xb3, 0x87}};
constexpr unsigned ReleaseSlot = 2;
// IDXGIFactory takes slots 7 to 11, so the first method IDXGIFactory1 adds is at 12.
constexpr unsigned FactoryEnumAdapters1Slot = 12;
constexpr unsigned AdapterEnumOutputsSlot = 7;
// IDXGIAdapter takes slots 7 to 9, and GetDesc1 follows them.
constexpr unsigned Adapter1GetDesc1Slot = 10;
constexpr unsigned OutputGetDescSlot = 7;
constexpr HRESULT NotFound = static_cast<HRESULT>(0x887A0002);  // DXGI_ERROR_NOT_FOUND
constexpr UINT FlagSoftware = 2;

// Filled in by GetDesc1 through a void pointer, so the order and types of the fields must match
// the DXGI layout exactly; the compiler cannot check it.
struct AdapterDesc1
{
    WCHAR Description[128];
    UINT VendorId;
    UINT DeviceId;
    UINT SubSysId;
    UINT Revision;
    SIZE_T DedicatedVideoMemory;
    SIZE_T DedicatedSystemMemory;
    SIZE_T SharedSystemMemory;
    LUID AdapterLuid;
    UINT Flags;
};
struct OutputDesc
{
    WCHAR DeviceName[32];
    RECT DesktopCoordinates;
    BOOL AttachedToDesktop;
    int Rotation;
    HMONITOR Monitor;
};

// From the display driver kernel thunk documentation (gdi32.dll): the WDDM version of a driver.
struct OpenAdapterFromLuid
{
    LUID AdapterLuid;
    UINT hAdapter;
};
struct QueryAdapterInfo
{
    UINT hAdapter;
    int Type;  // 13: KMTQAITYPE_DRIVERVERSION, answering a D3DKMT_DRIVERVERSION (1105: 1.1, 2700: 2.7)
    void* pPrivateDriverData;
    UINT PrivateDriverDataSize;
};
struct CloseAdapter
{
    UINT hAdapter;
};
constexpr int QueryDriverVersion = 13;
using OpenFunction = LONG(APIENTRY*)(OpenAdapterFromLuid* open);
using QueryFunction = LONG(APIENTRY*)(const QueryAdapterInfo* query);
using CloseFunction = LONG(APIENTRY*)(const CloseAdapter* close);

// Opens the adapter by its LUID, asks for the driver version and closes it again. Every failure
// gives an empty text, so a missing version never costs the adapter its place in the list.
std::string WddmVersion(const SharedLibrary& gdi, const LUID& luid)
{
    const auto open = gdi.FindFunction<OpenFunction>("D3DKMTOpenAdapterFromLuid");
    const auto query = gdi.FindFunction<QueryFunction>("D3DKMTQueryAdapterInfo");
    const auto close = gdi.FindFunction<CloseFunction>("D3DKMTCloseAdapter");
    if (!open || !query || !close)
        return std::string();
    OpenAdapterFromLuid opened{luid, 0};
    if (open(&opened) != 0)
        return std::string();
    int version = 0;
    const QueryAdapterInfo info{opened.hAdapter, QueryDriverVersion, &version, sizeof version};
    const bool answered = query(&info) == 0;
    const CloseAdapter closing{opened.hAdapter};
    // Closed before the answer is judged, so a failed query does not leak the handle.
    close(&closing);
    if (!answered || version < 1000)
        return std::string();
    char text[16];
    // 2700 gives 2700 / 1000 = 2 and 2700 % 1000 / 100 = 7, so "2.7"; 1105 gives "1.1", its last
    // two digits dropped.
    std::snprintf(text, sizeof text, "%d.%d", version / 1000, version % 1000 / 100);
    return text;
}

using CreateFactoryFunction = HRESULT(WINAPI*)(const GUID& id, void** factory);
using ReleaseFunction = ULONG(STDMETHODCALLTYPE*)(void* self);
using EnumFunction = HRESULT(STDMETHODCALLTYPE*)(void* self, UINT index, void** item);
using GetDescFunction = HRESULT(STDMETHODCALLTYPE*)(void* self, void* desc);

// A COM object starts with the pointer to its table of methods. Function must be the exact type of
// the method in that slot, with the object itself as first argument.
template <class Function>
Function Slot(void* object, unsigned slot)
{
    return reinterpret_cast<Function>((*static_cast<void***>(object))[slot]);
}

// A held interface, released when the object goes.
class Interface
{
public:
    Interface() = default;
    ~Interface()
    {
        if (m_object != nullptr)
            Slot<ReleaseFunction>(m_object, ReleaseSlot)(m_object);
    }
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    // Overwrites the held pointer without releasing it, so an Interface is filled once; the loops
    // below make a new one on each pass.
    void** Out() { return &m_object; }
    void* Get() const { return m_object; }

private:
    void* m_object = nullptr;
};

// Stops at the first zero or after size characters, so an array filled to its end without a
// terminator is not read past.
std::string Utf8(const WCHAR* text, int size)
{
    int length = 0;
    while (length < size && text[length] != 0)
        ++length;
    if (length == 0)
        return std::string();
    // The first call only measures. With an explicit length no terminator is counted, so bytes is
    // the exact size of the string.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], bytes, nullptr, nullptr);
    return out;
}

std::string Failed(const char* call, HRESULT result)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed with 0x%08lx", call, static_cast<unsigned long>(result));
    return text;
}
}  // namespace

Measured<std::vector<DxgiAdapter>> ListDxgiAdapters(const std::function<void(void* adapter, const DxgiAdapter&)>& each)
{
    using Answer = Measured<std::vector<DxgiAdapter>>;
    const SharedLibrary dxgi("dxgi.dll");
    if (!dxgi.IsLoaded())
        return Answer::Unknown(dxgi.Error());
    const auto create = dxgi.FindFunction<CreateFactoryFunction>("CreateDXGIFactory1");
    if (create == nullptr)
        return Answer::Unknown("dxgi.dll has no CreateDXGIFactory1");
    const SharedLibrary gdi("gdi32.dll");
    std::vector<DxgiAdapter> adapters;
    {
        Interface factory;
        if (const HRESULT result = create(FactoryId, factory.Out()); FAILED(result))
            return Answer::Unknown(Failed("CreateDXGIFactory1", result));
        // The bound ends the walk even if the end of the list is never reported.
        for (UINT i = 0; i < 64; ++i)
        {
            Interface adapter;
            const HRESULT listed = Slot<EnumFunction>(factory.Get(), FactoryEnumAdapters1Slot)(factory.Get(), i, adapter.Out());
            if (listed == NotFound)
                break;
            // Adapters gathered so far are dropped: a partial list would look like a complete one.
            if (FAILED(listed))
                return Answer::Unknown(Failed("EnumAdapters1", listed));
            AdapterDesc1 desc{};
            if (FAILED(Slot<GetDescFunction>(adapter.Get(), Adapter1GetDesc1Slot)(adapter.Get(), &desc)))
                continue;
            DxgiAdapter found;
            found.description = Utf8(desc.Description, 128);
            found.vendorId = desc.VendorId;
            found.deviceId = desc.DeviceId;
            found.dedicatedBytes = desc.DedicatedVideoMemory;
            found.sharedBytes = desc.SharedSystemMemory;
            found.software = (desc.Flags & FlagSoftware) != 0;
            // Software adapters keep an empty wddm.
            if (!found.software)
                found.wddm = WddmVersion(gdi, desc.AdapterLuid);
            // Running out of outputs and a real failure both end this loop; the adapter stays,
            // with the outputs found so far.
            for (UINT o = 0; o < 16; ++o)
            {
                Interface output;
                if (FAILED(Slot<EnumFunction>(adapter.Get(), AdapterEnumOutputsSlot)(adapter.Get(), o, output.Out())))
                    break;
                OutputDesc outputDesc{};
                if (SUCCEEDED(Slot<GetDescFunction>(output.Get(), OutputGetDescSlot)(output.Get(), &outputDesc)))
                    found.outputs.push_back(Utf8(outputDesc.DeviceName, 32));
            }
            // The adapter's reference goes at the end of this pass, so a callback that keeps the
            // pointer must add its own.
            if (each)
                each(adapter.Get(), found);
            adapters.push_back(found);
        }
    }  // every interface is released before dxgi.dll is unloaded
    return Answer::Known(adapters);
}
}  // namespace PluginCommon::Windows
