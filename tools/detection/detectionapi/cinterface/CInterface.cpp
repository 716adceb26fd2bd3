// The plain C interface: each function guards against nulls, runs the C++ calls under the
// library's lock and turns every exception into a status code and a message.
#include "detectionapi/detectionapi_c.h"

#include "detectionapi/core/Exception.h"
#include "detectionapi/core/internal/LibraryLock.h"
#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/Profile.h"
#include "detectionapi/parameters/RegConfigReader.h"
#include "detectionapi/platform/RegistryKey.h"
#include "detectionapi/pluginmanager/internal/SettingsScope.h"

#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Ties one C++ application to what a C host can hold on to. detectionapi_create fills it,
// detectionapi_run replaces the records and results, and the query functions read only those
// copies, so they answer for the last run alone. The record pointers still belong to the
// application and end with it. Texts given out through Keep last until the next run, profile or
// video-settings call clears them, or until release.
struct detectionapi_application
{
    Detection::IApplication* application = nullptr;
    // What the last run made: the application's lists grow with every run.
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    std::vector<Detection::ResultEntry> results;
    // The texts handed out; a deque keeps each one in place while more are added.
    std::deque<std::string> texts;

    // Takes its own copy, so the pointer stays good after the source string is gone. A vector
    // would move its strings when it grows, and pointers to short texts held inside the string
    // objects would dangle.
    const char* Keep(std::string text)
    {
        texts.push_back(std::move(text));
        return texts.back().c_str();
    }
};

namespace
{
// Cuts the text to fit and terminates it whatever its length. A null or zero-sized buffer means
// the host wants no message.
void WriteMessage(char* message, size_t size, const std::string& text)
{
    if (message == nullptr || size == 0)
        return;
    // The zero check above keeps size - 1 from wrapping round. With size 4, "memory" is cut to its
    // first 3 bytes, "mem", and the terminator takes the fourth.
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(message, text.data(), length);
    message[length] = '\0';
}

// Runs work under the library's lock; what it throws becomes a status and a message.
template <typename Work>
int Guarded(char* message, size_t messageSize, Work work)
{
    WriteMessage(message, messageSize, "");
    try
    {
        // Taken inside the try block, so a failure to lock is translated too, and unwinding gives
        // the lock back before a handler runs.
        const Detection::LibraryLock lock;
        std::string failure;
        // Work fills failure when it reports a problem by its status instead of throwing. Left
        // empty, it gives the host an empty message.
        const int status = work(failure);
        WriteMessage(message, messageSize, failure);
        return status;
    }
    catch (const Detection::Exception& failure)
    {
        // Needs a handler of its own because Detection::Exception does not derive from
        // std::exception and would otherwise end up in the catch-all, losing its message.
        WriteMessage(message, messageSize, failure.GetErrorMsg());
        return DETECTIONAPI_ERROR_DETECTION;
    }
    catch (const std::bad_alloc&)
    {
        // This handler has to stand before the one for std::exception, from which bad_alloc
        // derives; the other way round, DETECTIONAPI_ERROR_MEMORY would not be returned.
        WriteMessage(message, messageSize, "out of memory");
        return DETECTIONAPI_ERROR_MEMORY;
    }
    catch (const std::exception& failure)
    {
        WriteMessage(message, messageSize, std::string("a plug-in failed: ") + failure.what());
        return DETECTIONAPI_ERROR_PLUGIN;
    }
    catch (...)
    {
        WriteMessage(message, messageSize, "a plug-in failed with an exception of an unknown kind");
        return DETECTIONAPI_ERROR_PLUGIN;
    }
}

// Joins all the errors into one message, with a line break only between them: two errors "a" and
// "b" become "a", a break, "b". A single error is enough for DETECTIONAPI_ERROR_PROFILE.
int ProfileStatus(const Detection::ProfileOutcome& outcome, std::string& failure)
{
    for (const Detection::ProfileError& error : outcome.errors)
        failure += (failure.empty() ? "" : "\n") + Detection::FormatProfileError(error);
    return outcome.errors.empty() ? DETECTIONAPI_OK : DETECTIONAPI_ERROR_PROFILE;
}

// The records of list appended since before entries.
std::vector<Information*> Since(const std::vector<Information*>& list, size_t before)
{
    // With 5 entries and before at 3, the last two are copied. The clamp makes a list that has
    // become shorter than before give an empty result instead of an iterator past the end.
    return std::vector<Information*>(list.begin() + static_cast<std::ptrdiff_t>(before < list.size() ? before : list.size()),
                                     list.end());
}

// Changes only A to Z, independent of the locale, so the bytes of multi-byte characters pass
// through unaltered.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Only the host's key is folded, so an entry is found only if its stored key is already lower
// case. The first match wins, and the pointer is good until the next run replaces the results.
// Callers must rule out a null key.
const Detection::ResultEntry* FindResult(const detectionapi_application& application, const char* key)
{
    const std::string folded = LowerAscii(key);
    for (const Detection::ResultEntry& entry : application.results)
        if (entry.key == folded)
            return &entry;
    return nullptr;
}

// The first version of a structure ends with its last field: a smaller one cannot be filled.
constexpr size_t FirstRecordSize = offsetof(detectionapi_record, recommended_number) + sizeof(double);
// Measured to the end of a named field rather than with sizeof, so fields appended later do not
// raise the minimum and hosts built with the shorter structure are still accepted.
constexpr size_t FirstVideoSettingsSize = offsetof(detectionapi_video_settings, video_memory_mib) + sizeof(int);
}  // namespace

extern "C" {

int detectionapi_set_settings_scope(const char* scope)
{
    return SetSettingsScope(scope) ? DETECTIONAPI_OK : DETECTIONAPI_ERROR_ARGUMENT;
}

int detectionapi_set_localization_file(const char* path)
{
    // Null stands for the empty path, since a std::string must not be made from a null pointer.
    // There is no message buffer here, so a failure shows only in the status.
    return Guarded(nullptr, 0, [&](std::string&) {
        SetIniPath(path != nullptr ? path : "");
        return DETECTIONAPI_OK;
    });
}

// The handle is set to null before any work, so after a failure the host holds a null that
// detectionapi_release accepts.
int detectionapi_create(detectionapi_application** application, char* message, size_t message_size)
{
    if (application == nullptr)
        return DETECTIONAPI_ERROR_ARGUMENT;
    *application = nullptr;
    return Guarded(message, message_size, [&](std::string&) {
        auto made = std::make_unique<detectionapi_application>();
        CreateApplication(&made->application);
        // The unique_ptr frees only the wrapper, so this guard releases the application inside it
        // if loading or preparing throws. Being declared after made, it is destroyed first, while
        // the wrapper still exists, and still under the lock that Guarded holds.
        struct Release
        {
            detectionapi_application* made;
            ~Release()
            {
                if (made != nullptr)
                    ReleaseApplication(&made->application);
            }
        } releaseOnFailure{made.get()};
        made->application->LoadTestDLLs();
        made->application->LoadInterpreterDLLs();
        made->application->PrepareInterpreters();
        // Disarmed only after the last step that can throw. From here the host owns the wrapper
        // and must hand it to detectionapi_release.
        releaseOnFailure.made = nullptr;
        *application = made.release();
        return DETECTIONAPI_OK;
    });
}

int detectionapi_release(detectionapi_application** application)
{
    // A null handle counts as released already. Because the handle is nulled below, a second call
    // with the same variable does nothing.
    if (application == nullptr || *application == nullptr)
        return DETECTIONAPI_OK;
    const Detection::LibraryLock lock;
    // The application goes before the wrapper that holds its pointer. Its records go with it, so
    // every record text and result value the host still holds ends here.
    ReleaseApplication(&(*application)->application);
    delete *application;
    *application = nullptr;
    return DETECTIONAPI_OK;
}

int detectionapi_apply_profile_file(detectionapi_application* application, const char* path, char* message,
                                    size_t message_size)
{
    if (application == nullptr || path == nullptr)
        return DETECTIONAPI_ERROR_ARGUMENT;
    return Guarded(message, message_size, [&](std::string& failure) {
        // Ends the texts handed out earlier, even if the profile is then rejected. For that reason
        // path must not be one of those texts.
        application->texts.clear();
        ParameterList* lists = application->application->PrepareInterpreters();
        return ProfileStatus(Detection::ApplyProfileFile(path, *lists), failure);
    });
}

int detectionapi_apply_profile_text(detectionapi_application* application, const char* text, const char* file_name,
                                    char* message, size_t message_size)
{
    if (application == nullptr || text == nullptr)
        return DETECTIONAPI_ERROR_ARGUMENT;
    return Guarded(message, message_size, [&](std::string& failure) {
        // As with a profile file, earlier texts end before the new one is read, so text and
        // file_name must come from the host's own memory.
        application->texts.clear();
        ParameterList* lists = application->application->PrepareInterpreters();
        return ProfileStatus(
            Detection::ApplyProfileText(text, file_name != nullptr ? file_name : "profile", *lists), failure);
    });
}

int detectionapi_run(detectionapi_application* application, char* message, size_t message_size)
{
    if (application == nullptr)
        return DETECTIONAPI_ERROR_ARGUMENT;
    return Guarded(message, message_size, [&](std::string&) {
        // Everything from the previous run is dropped first, so a run that throws leaves empty
        // lists instead of old answers.
        application->texts.clear();
        application->requirements.clear();
        application->information.clear();
        application->results.clear();
        Detection::IApplication& run = *application->application;
        // The sizes before the run mark where its records begin. If 4 records are there and the
        // run appends 4 more, Since returns entries 4 to 7. This relies on the application adding
        // only at the end.
        const size_t requirementsBefore = run.GetRequirementList().size();
        const size_t informationBefore = run.GetInformationList().size();
        run.Run();
        application->requirements = Since(run.GetRequirementList(), requirementsBefore);
        application->information = Since(run.GetInformationList(), informationBefore);
        // Unlike the records, the result entries are taken over whole, with no offset from before
        // the run.
        application->results = run.GetResultEntries();
        return DETECTIONAPI_OK;
    });
}

int detectionapi_verdict(detectionapi_application* application, int* verdict)
{
    if (application == nullptr || verdict == nullptr)
        return DETECTIONAPI_ERROR_ARGUMENT;
    const Detection::LibraryLock lock;
    // With no requirement records, as before the first run, the verdict stays DETECTIONAPI_PASSED.
    int overall = DETECTIONAPI_PASSED;
    for (const Information* record : application->requirements)
    {
        // The values cannot simply be compared for the worst, as TestFailed is 1 and
        // TestBelowRecommended is 2. A failure is therefore kept once seen: below recommended,
        // failed, below recommended gives failed. Records not evaluated change nothing.
        const ETestResult result = record->GetTestResult();
        if (result == TestFailed)
            overall = DETECTIONAPI_FAILED;
        else if (result == TestBelowRecommended && overall != DETECTIONAPI_FAILED)
            overall = DETECTIONAPI_BELOW_RECOMMENDED;
    }
    *verdict = overall;
    return DETECTIONAPI_OK;
}

int detectionapi_record_count(detectionapi_application* application, int list, size_t* count)
{
    // Unknown list numbers are refused here, so the choice below can take anything but
    // requirements to mean information.
    if (application == nullptr || count == nullptr ||
        (list != DETECTIONAPI_REQUIREMENTS && list != DETECTIONAPI_INFORMATION))
        return DETECTIONAPI_ERROR_ARGUMENT;
    const Detection::LibraryLock lock;
    *count = (list == DETECTIONAPI_REQUIREMENTS ? application->requirements : application->information).size();
    return DETECTIONAPI_OK;
}

int detectionapi_get_record(detectionapi_application* application, int list, size_t index, detectionapi_record* record)
{
    // The host must set struct_size before the call, because it decides both whether the record is
    // accepted and how many bytes are written back.
    if (application == nullptr || record == nullptr || record->struct_size < FirstRecordSize ||
        (list != DETECTIONAPI_REQUIREMENTS && list != DETECTIONAPI_INFORMATION))
        return DETECTIONAPI_ERROR_ARGUMENT;
    return Guarded(nullptr, 0, [&](std::string&) {
        const std::vector<Information*>& records =
            list == DETECTIONAPI_REQUIREMENTS ? application->requirements : application->information;
        if (index >= records.size())
            return DETECTIONAPI_ERROR_NOT_FOUND;
        Information& source = *records[index];
        // Stands in for a record that has no description: its texts come out empty and its has_
        // fields 0.
        const RecordDescription none;
        const RecordDescription* found = GetRecordDescription(source);
        const RecordDescription& description = found != nullptr ? *found : none;
        // Built completely on the side, so an exception halfway leaves the host's structure as it
        // was.
        detectionapi_record filled{};
        // The copy at the end overwrites this field as well, so the host's own size is carried
        // over.
        filled.struct_size = record->struct_size;
        // Each call keeps nine new texts, even for a record read before. They pile up until the
        // next call that clears them.
        filled.tag = application->Keep(source.GetTagName());
        filled.name = application->Keep(source.GetDisplayString());
        filled.description = application->Keep(source.GetDescriptionString());
        filled.value = application->Keep(source.GetValueString());
        // The cast passes ETestResult values straight through, so the verdict constants of the C
        // header must stay equal to them. Information records report not evaluated whatever they
        // carry.
        filled.verdict = list == DETECTIONAPI_REQUIREMENTS ? static_cast<int>(source.GetTestResult())
                                                           : DETECTIONAPI_NOT_EVALUATED;
        filled.group = application->Keep(description.group);
        filled.unit = application->Keep(description.unit);
        filled.minimum = application->Keep(description.minimum);
        filled.recommended = application->Keep(description.recommended);
        filled.note = application->Keep(description.note);
        // The flag tells a measured 0 from a missing number, since both leave 0.0 in the number
        // field.
        filled.has_number = description.number.has_value() ? 1 : 0;
        filled.number = description.number.value_or(0.0);
        filled.has_minimum_number = description.minimumNumber.has_value() ? 1 : 0;
        filled.minimum_number = description.minimumNumber.value_or(0.0);
        filled.has_recommended_number = description.recommendedNumber.has_value() ? 1 : 0;
        filled.recommended_number = description.recommendedNumber.value_or(0.0);
        // Only as much as the caller's structure holds.
        std::memcpy(record, &filled, record->struct_size < sizeof filled ? record->struct_size : sizeof filled);
        return DETECTIONAPI_OK;
    });
}

int detectionapi_result_count(detectionapi_application* application, const char* key, size_t* count)
{
    if (application == nullptr || key == nullptr || count == nullptr)
        return DETECTIONAPI_ERROR_ARGUMENT;
    return Guarded(nullptr, 0, [&](std::string&) {
        // An unknown key is not an error here but a count of 0, whereas detectionapi_result
        // answers DETECTIONAPI_ERROR_NOT_FOUND for it.
        const Detection::ResultEntry* entry = FindResult(*application, key);
        *count = entry != nullptr ? entry->values.size() : 0;
        return DETECTIONAPI_OK;
    });
}

int detectionapi_result(detectionapi_application* application, const char* key, size_t index, const char** value)
{
    if (application == nullptr || key == nullptr || value == nullptr)
        return DETECTIONAPI_ERROR_ARGUMENT;
    return Guarded(nullptr, 0, [&](std::string&) {
        const Detection::ResultEntry* entry = FindResult(*application, key);
        // On this path the host's pointer is left unchanged. A value that is found points into the
        // stored results, not into texts, so it outlasts a profile call and ends with the next run
        // or release.
        if (entry == nullptr || index >= entry->values.size())
            return DETECTIONAPI_ERROR_NOT_FOUND;
        *value = entry->values[index].c_str();
        return DETECTIONAPI_OK;
    });
}

int detectionapi_write_video_settings(detectionapi_application* application, detectionapi_video_settings* settings,
                                      char* message, size_t message_size)
{
    if (application == nullptr || settings == nullptr || settings->struct_size < FirstVideoSettingsSize)
        return DETECTIONAPI_ERROR_ARGUMENT;
    return Guarded(message, message_size, [&](std::string& failure) {
        application->texts.clear();
        if (!application->application->WriteVideoSettings())
        {
            failure = "no recommended video settings were written";
            return DETECTIONAPI_ERROR_NOT_FOUND;
        }
        // Read back as the shipped interpreter keeps them, so the host gets what is stored.
        int width = -1;
        // -1 marks a setting that the reading below did not supply.
        int height = -1;
        int detail = -1;
        std::string adapter;
        int memory = -1;
        // The list is given the addresses of the locals above, so reading fills them directly and
        // they must outlive its use.
        ParameterList list;
        list.SetName("VideoSettings");
        list.AddParameterInt(1, "Width", "", &width, nullptr);
        list.AddParameterInt(2, "Height", "", &height, nullptr);
        // The order of these choices must match Details below, which turns the stored index back
        // into a name: index 2 is "high" in both.
        list.AddParameterEnum(3, "DetailLevel", "", "low;medium;high;ultra;", &detail, nullptr);
        list.AddParameterString(4, "Adapter", "", &adapter, nullptr);
        list.AddParameterInt(5, "VideoMemoryMiB", "", &memory, nullptr);
        const std::string& scope = PluginManagerAPI::Internal::SettingsScope();
        // An empty scope falls back to the default, giving Software\detectionapi\system; any other
        // scope just has \system appended.
        const std::string path = (scope.empty() ? std::string("Software\\detectionapi") : scope) + "\\system";
        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, path.c_str(), &list);
        static const char* const Details[] = {"low", "medium", "high", "ultra"};
        // The upper bound keeps the index inside the four names. Adapter and memory are not
        // required: an empty adapter or a memory of -1 is passed on to the host.
        if (width < 0 || height < 0 || detail < 0 || detail > 3)
        {
            failure = "the list VideoSettings below HKEY_CURRENT_USER\\" + path + " does not hold the settings";
            return DETECTIONAPI_ERROR_NOT_FOUND;
        }
        detectionapi_video_settings filled{};
        filled.struct_size = settings->struct_size;
        filled.width = width;
        filled.height = height;
        // The names are string literals and last as long as the program, so only the adapter, a
        // local string, has to go through Keep.
        filled.detail = Details[detail];
        filled.adapter = application->Keep(adapter);
        filled.video_memory_mib = memory;
        // Copies the smaller of the two sizes: a shorter structure gets just its leading fields,
        // and a longer one keeps its own bytes beyond the fields known here.
        std::memcpy(settings, &filled, settings->struct_size < sizeof filled ? settings->struct_size : sizeof filled);
        return DETECTIONAPI_OK;
    });
}
}
