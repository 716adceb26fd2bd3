// The built module system.intr, loaded as the library loads it and driven through its instances
// as the interpreter manager drives them: one instance per operation.
#include "LoadedModule.h"
#include "MachineResults.h"
#include "PrivateRegistry.h"
#include "SavedList.h"
#include "SystemPluginIds.h"
#include "Thresholds.h"

#include "detectionapi/interpretation/RequestWriter.h"
#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterConversion.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/RegConfigWriter.h"
#include "detectionapi/pluginmanager/IInterpreter.h"
#include "detectionapi/pluginmanager/IInterpreterDLL.h"
#include "detectionapi/pluginmanager/ModuleExtensions.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace
{
// Runs one operation on a fresh instance, handing it back afterwards.
void WithInstance(Detection::IInterpreterDescriptor* descriptor, const std::function<void(Detection::IInterpreter*)>& use)
{
    Detection::IInterpreter* interpreter = descriptor->CreateInterpreter();
    // A failed assertion here leaves only this helper, not the calling test. Callers therefore
    // start their result variables with values that fail their own checks afterwards.
    ASSERT_NE(interpreter, nullptr);
    use(interpreter);
    // Reached only if the callback returns normally, so a callback that expects an exception has
    // to catch it itself.
    descriptor->ReleaseInterpreter(interpreter);
}

// Sets the parameter name of list from text; false when there is none or it is not set.
bool SetFromText(ParameterList* list, const std::string& name, const std::string& text)
{
    for (unsigned int i = 0; i < list->GetNumParameters(); ++i)
    {
        Parameter* parameter = list->GetParameter(static_cast<int>(i));
        if (parameter->GetName() == name)
            return Detection::SetParameterFromText(*parameter, text) == Detection::ParameterTextResult::Set;
    }
    return false;
}

std::string ParameterText(ParameterList* list, const std::string& name)
{
    for (unsigned int i = 0; i < list->GetNumParameters(); ++i)
    {
        Parameter* parameter = list->GetParameter(static_cast<int>(i));
        if (parameter->GetName() == name)
        {
            std::string text;
            parameter->GetDisplayValue(text);
            return text;
        }
    }
    return "(no parameter)";
}

// The module's optional hooks, as the library finds them.
const DetectionModuleExtensions* ExtensionsOf(LoadedModule& module)
{
    const auto entry = reinterpret_cast<DetectionModuleExtensionsEntryFunction>(
        Platform::FindModuleFunction(module.Handle(), "DetectionModuleExtensionsEntry"));
    return entry != nullptr ? entry() : nullptr;
}

// Sets the parameter of that name through an instance's list, as a host's profile does.
void SetParameter(ParameterList* list, const std::string& name, const std::string& value)
{
    for (unsigned int i = 0; i < list->GetNumParameters(); ++i)
        if (list->GetParameter(static_cast<int>(i))->GetName() == name)
            list->GetParameter(static_cast<int>(i))->SetValue(value.c_str(), static_cast<unsigned int>(value.size() + 1));
}
}  // namespace

TEST(SystemInterpreterModule, InterpretsQueriesSavesAndRecommends)
{
    PrivateRegistry registry;
    {
        // A threshold saved earlier, to be restored when the module loads.
        SystemInterpreter::Thresholds saved;
        saved.minimumLogicalProcessors = 32;
        saved.recommendedLogicalProcessors = 64;
        SystemInterpreter::ThresholdValidator validator;
        ParameterList list;
        SystemInterpreter::AddThresholdParameters(list, saved, validator);
        Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\detectionapi", &list);
    }

    LoadedModule module(SYSTEM_INTERPRETER_MODULE);
    Detection::IInterpreterDLL* dll = module.Get<Detection::IInterpreterDLL>();
    ASSERT_NE(dll, nullptr);
    EXPECT_EQ(dll->GetAPIVersion(), 110u);
    dll->Initialize();
    ASSERT_EQ(dll->GetDescriptorCount(), 1u);
    EXPECT_EQ(dll->GetDescriptor(1), nullptr);
    Detection::IInterpreterDescriptor* descriptor = dll->GetDescriptor(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->GetPluginID().GetValue(), SystemPluginIds::SystemInterpreter);
    EXPECT_STREQ(descriptor->GetName(), "System requirements");

    // Before any interpretation there is nothing to save or query.
    WithInstance(descriptor, [](Detection::IInterpreter* interpreter) { interpreter->SaveResults(); });
    SavedList nothing;
    nothing.textNames = {"Verdict"};
    nothing.Read("Software\\detectionapi\\system", "LastResults");
    EXPECT_EQ(nothing.texts, std::vector<std::string>{"(not read)"});

    Detection::ResultDatabase database;
    Load(database, DesktopResults());
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    ParameterList* parameters = nullptr;
    WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
        interpreter->Interpret(&database, &requirements, &information);
        parameters = interpreter->GetParameterList();
    });
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->GetName(), "system");
    EXPECT_EQ(ParameterText(parameters, "MinimumLogicalProcessors"), "32") << "restored from the registry at load";
    EXPECT_EQ(ParameterText(parameters, "MinimumMemoryMiB"), "4096") << "not saved: the default";
    ASSERT_NE(FindRecord(requirements, "CoreRequirement"), nullptr);
    EXPECT_EQ(FindRecord(requirements, "CoreRequirement")->GetTestResult(), TestFailed) << "16 of 32 processors";

    // Queries are answered from the copies of the lists, after the instance that made the
    // records is gone.
    char description[128];
    char value[128];
    ETestResult verdict = TestPassed;
    WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
        interpreter->QueryInfo("CoreRequirement", description, sizeof description, value, sizeof value, &verdict,
                               requirements, information);
    });
    EXPECT_STREQ(description, "minimum 32, recommended 64 logical processors");
    EXPECT_STREQ(value, "16");
    EXPECT_EQ(verdict, TestFailed);

    WithInstance(descriptor, [](Detection::IInterpreter* interpreter) { interpreter->SaveResults(); });
    SavedList results;
    results.textNames = {"Verdict", "Processor"};
    results.Read("Software\\detectionapi\\system", "LastResults");
    EXPECT_EQ(results.texts, (std::vector<std::string>{"failed", "AMD Ryzen 7 5800X"}));

    bool written = false;
    WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
        written = interpreter->WriteRecommendedVideoSettings(&database, &requirements, &information);
    });
    EXPECT_TRUE(written);
    SavedList video;
    video.textNames = {"DetailLevel", "Adapter"};
    video.numberNames = {"Width", "Height", "VideoMemoryMiB"};
    video.Read("Software\\detectionapi\\system", "VideoSettings");
    EXPECT_EQ(video.texts, (std::vector<std::string>{"ultra", "Navi 21 [Radeon RX 6800]"}));
    EXPECT_EQ(video.numbers, (std::vector<int>{2560, 1440, 16368}));

    // The video memory requirement, under the thresholds in effect, caps the detail: 16 GiB
    // below a recommended 20 GiB is at most medium, below a minimum of 20 GiB low.
    const std::pair<const char*, const char*> capped[] = {{"RecommendedVideoMemoryMiB", "medium"},
                                                          {"MinimumVideoMemoryMiB", "low"}};
    for (const auto& [parameter, detail] : capped)
    {
        ASSERT_TRUE(SetFromText(parameters, parameter, "20480")) << parameter;
        WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
            written = interpreter->WriteRecommendedVideoSettings(&database, &requirements, &information);
        });
        EXPECT_TRUE(written);
        video.Read("Software\\detectionapi\\system", "VideoSettings");
        EXPECT_EQ(video.texts, (std::vector<std::string>{detail, "Navi 21 [Radeon RX 6800]"})) << parameter;
    }
    ASSERT_TRUE(SetFromText(parameters, "MinimumVideoMemoryMiB", "512"));
    ASSERT_TRUE(SetFromText(parameters, "RecommendedVideoMemoryMiB", "2048"));

    Detection::ResultDatabase headless;
    MachineResults noAdapter = DesktopResults();
    noAdapter["gpu.count"] = "0";
    Load(headless, noAdapter);
    WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
        written = interpreter->WriteRecommendedVideoSettings(&headless, &requirements, &information);
    });
    EXPECT_FALSE(written) << "no adapter, nothing to recommend";

#if !defined(_WIN32)
    // A store that refuses every write (its folder would lie below a regular file: a failure
    // for root too): neither save may pass for done, and each names the key that failed.
    const std::string plain = (registry.Directory() / "plain").string();
    std::ofstream(plain) << "a file\n";
    setenv("DETECTIONAPI_REGISTRY", (plain + "/store").c_str(), 1);
    const auto failureOf = [&](const std::function<void(Detection::IInterpreter*)>& save) {
        std::string message = "(no exception)";
        WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
            try
            {
                save(interpreter);
            }
            catch (const std::runtime_error& failure)
            {
                message = failure.what();
            }
        });
        return message;
    };
    EXPECT_EQ(failureOf([](Detection::IInterpreter* interpreter) { interpreter->SaveResults(); }),
              "the registry key HKEY_CURRENT_USER\\Software\\detectionapi\\system does not hold what was written to it");
    EXPECT_EQ(failureOf([&](Detection::IInterpreter* interpreter) {
                  interpreter->WriteRecommendedVideoSettings(&database, &requirements, &information);
              }),
              "the registry key HKEY_CURRENT_USER\\Software\\detectionapi\\system\\VideoSettings does not hold what was "
              "written to it");
#endif

    dll->ShutDown();
}

// The module asks for the deep graphics probe through its writeRequests hook exactly when the
// thresholds in effect (set through an instance's list, as a host's profile sets them) ask for
// a Vulkan or Direct3D level.
TEST(SystemInterpreterModule, RequestsTheDeepGraphicsProbeForAnApiLevelOnly)
{
    PrivateRegistry registry;
    LoadedModule module(SYSTEM_INTERPRETER_MODULE);
    Detection::IInterpreterDLL* dll = module.Get<Detection::IInterpreterDLL>();
    ASSERT_NE(dll, nullptr);
    const DetectionModuleExtensions* extensions = ExtensionsOf(module);
    ASSERT_NE(extensions, nullptr);
    ASSERT_GE(extensions->structSize, sizeof(DetectionModuleExtensions));
    ASSERT_NE(extensions->writeRequests, nullptr);
    Detection::IInterpreterDescriptor* descriptor = dll->GetDescriptor(0);
    ASSERT_NE(descriptor, nullptr);

    struct Row
    {
        const char* parameter;
        const char* value;
        const char* request;  // null: none
    };
    const Row rows[] = {
        {"MinimumVulkanVersion", "none", nullptr},  {"RequiredTpm", "2.0", nullptr},
        {"MinimumVulkanVersion", "1.3", "deep"},    {"RecommendedVulkanVersion", "1.2", "deep"},
        {"MinimumDirect3DLevel", "12_0", "deep"},   {"RecommendedDirect3DLevel", "12_1", "deep"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.parameter) + "=" + row.value);
        WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
            ParameterList* list = interpreter->GetParameterList();
            for (const char* name : {"MinimumVulkanVersion", "RecommendedVulkanVersion", "MinimumDirect3DLevel",
                                     "RecommendedDirect3DLevel", "RequiredTpm"})
                SetParameter(list, name, name == std::string(row.parameter) ? row.value : "none");
        });
        Detection::ResultDatabase database;
        Detection::RequestWriter writer(database);
        extensions->writeRequests(writer);
        if (row.request == nullptr)
            EXPECT_EQ(database.Output(), "");
        else
            EXPECT_EQ(database.Output(), std::string("request.graphics.probe\t") + row.request + "\n");
    }
}

// The install path in effect is handed to the storage test as a request of the run, as written
// (a path keeps its case); an empty one asks for nothing.
TEST(SystemInterpreterModule, RequestsTheInstallPathWhereOneIsSet)
{
    PrivateRegistry registry;
    LoadedModule module(SYSTEM_INTERPRETER_MODULE);
    Detection::IInterpreterDLL* dll = module.Get<Detection::IInterpreterDLL>();
    ASSERT_NE(dll, nullptr);
    const DetectionModuleExtensions* extensions = ExtensionsOf(module);
    ASSERT_NE(extensions, nullptr);
    Detection::IInterpreterDescriptor* descriptor = dll->GetDescriptor(0);
    ASSERT_NE(descriptor, nullptr);
    for (const std::string& path : {std::string("/opt/Games/New World"), std::string()})
    {
        WithInstance(descriptor, [&](Detection::IInterpreter* interpreter) {
            SetParameter(interpreter->GetParameterList(), "InstallPath", path);
        });
        Detection::ResultDatabase database;
        Detection::RequestWriter writer(database);
        extensions->writeRequests(writer);
        EXPECT_EQ(database.Output(), path.empty() ? std::string() : "request.storage.install.path\t" + path + "\n");
    }
}
