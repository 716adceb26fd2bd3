#include "detectionapi/interpretation/InterpreterManager.h"

#include "detectionapi/log/Logger.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/pluginmanager/IInterpreter.h"
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"
#include "detectionapi/pluginmanager/PluginID.h"
#include "detectionapi/pluginmanager/PluginIterator.h"
#include "detectionapi/pluginmanager/SearchPattern.h"
#include "detectionapi/pluginmanager/internal/LoadOutcome.h"
#include "detectionapi/pluginmanager/internal/ScopedIterator.h"

#include <string>
#include <utility>

namespace Detection
{
namespace
{
const char* const Source = "Detection::InterpreterManager";

// An interpreter made for one call and handed back to its descriptor however the call ends.
class InterpreterInstance
{
public:
    // The instance is made during construction, so the descriptor must outlive this object, which
    // keeps only a reference to it.
    explicit InterpreterInstance(IInterpreterDescriptor& descriptor)
        : m_Descriptor(descriptor), m_Interpreter(descriptor.CreateInterpreter())
    {
    }
    // Takes over an instance made earlier by the same descriptor.
    InterpreterInstance(IInterpreterDescriptor& descriptor, IInterpreter* interpreter)
        : m_Descriptor(descriptor), m_Interpreter(interpreter)
    {
    }
    // A copy would hand the same interpreter back twice.
    InterpreterInstance(const InterpreterInstance&) = delete;
    InterpreterInstance& operator=(const InterpreterInstance&) = delete;
    ~InterpreterInstance()
    {
        if (m_Interpreter != nullptr)
            m_Descriptor.ReleaseInterpreter(m_Interpreter);
    }

    // Null when the descriptor made none; such a plug-in breaks its contract and is passed over.
    IInterpreter* Get() const { return m_Interpreter; }

private:
    IInterpreterDescriptor& m_Descriptor;
    IInterpreter* m_Interpreter;
};

// Calls visit on every registered interpreter descriptor, in registration order. The iterator
// reads the registrations afresh at every step.
template <typename Visit>
void ForEachInterpreter(PluginManagerAPI::PluginManager& manager, Visit visit)
{
    const PluginManagerAPI::Internal::ScopedIterator iterator = PluginManagerAPI::Internal::IterateRegistered(manager);
    // An interpreter manager registers interpreter descriptors only: its modules are interpreter
    // modules, and hosts register through IInterpreterDescriptor.
    for (PluginManagerAPI::IPluginDescriptor* descriptor = iterator->First(); descriptor != nullptr;
         descriptor = iterator->Next())
        visit(*static_cast<IInterpreterDescriptor*>(descriptor));
}

// The log formats print identities with %d, so they are converted to signed first; 4294967295
// reads as -1.
int AsSigned(unsigned int id)
{
    return static_cast<int>(id);
}
}  // namespace

InterpreterManager::InterpreterManager() : m_ParameterList(new ParameterList()), m_Logger(nullptr) {}

// The order matters: instances are released first, then the collected list is deleted, both before
// the base class destructor runs.
InterpreterManager::~InterpreterManager()
{
    // Kept instances belong to modules that are about to be unloaded.
    ReleasePreparedInterpreters();
    // The collected entries refer to the interpreters' own lists, which live in their modules:
    // the collected list goes while those are still loaded.
    delete m_ParameterList;
    m_ParameterList = nullptr;
}

void InterpreterManager::GetSearchPatterns(PluginManagerAPI::SearchPatternList& list)
{
    list.Add(PluginManagerAPI::SearchPattern(GetLibraryDirectory(), "*.intr", true));
    AddPluginPathPatterns(list, "*.intr");
}

PluginManagerAPI::PluginManager::ErrorResponse InterpreterManager::OnEndLoadDLL(std::string path, Error error)
{
    // Throws for a file that failed to load.
    PluginManagerAPI::Internal::ReportModuleLoad(this, m_Logger, Source, path, error);
    return PluginManager::OnEndLoadDLL(std::move(path), error);
}

void InterpreterManager::LoadInterpreters()
{
    // Interpreters declare no dependencies, so there is nothing to check once they are loaded.
    Load();
}

ParameterList* InterpreterManager::PrepareInterpreters()
{
    // Repeated calls keep the instances already made, and with them any parameters the host has
    // set, and add no list a second time. If no instance is kept, the interpreters are asked
    // again.
    if (!m_PreparedInterpreters.empty())
        return m_ParameterList;
    // Counts collected lists, not interpreters: if the first and third of three interpreters
    // expose a list and the second does not, their ids are 0 and 1.
    unsigned int nextListId = 0;
    try
    {
        ForEachInterpreter(*this, [&](IInterpreterDescriptor& descriptor) {
            IInterpreter* const interpreter = descriptor.CreateInterpreter();
            if (interpreter == nullptr)
                return;  // InterpretResults logs the broken plug-in when it meets it
            // Recorded before its parameter list is requested, so that if that request throws, the
            // handler below releases this instance too.
            m_PreparedInterpreters.emplace_back(&descriptor, interpreter);
            if (ParameterList* const parameters = interpreter->GetParameterList())
            {
                m_ParameterList->AddParameterList(nextListId, parameters, nullptr, false, true);
                ++nextListId;
            }
        });
    }
    catch (...)
    {
        // Instances made before the failure are handed back, so a later call starts over instead
        // of returning early with an incomplete set.
        ReleasePreparedInterpreters();
        throw;
    }
    return m_ParameterList;
}

void InterpreterManager::ReleasePreparedInterpreters()
{
    std::vector<std::pair<IInterpreterDescriptor*, IInterpreter*>> prepared;
    // The member is emptied before any plug-in code runs, so no later call can release the same
    // instances again.
    prepared.swap(m_PreparedInterpreters);
    for (const auto& entry : prepared)
        entry.first->ReleaseInterpreter(entry.second);
}

void InterpreterManager::InterpretResults(const IResultDatabase* database, std::vector<Information*>* requirements,
                                          std::vector<Information*>* information)
{
    // Whatever happens below, each kept instance interprets at most once and is handed back.
    std::vector<std::pair<IInterpreterDescriptor*, IInterpreter*>> prepared;
    // Taking the instances out of the member uses them up: a second run without another
    // PrepareInterpreters makes new ones.
    prepared.swap(m_PreparedInterpreters);
    // Runs parallel to prepared: true at an index means that an InterpreterInstance has become
    // responsible for releasing that entry.
    std::vector<bool> taken(prepared.size(), false);
    struct ReleaseUntaken
    {
        std::vector<std::pair<IInterpreterDescriptor*, IInterpreter*>>& prepared;
        std::vector<bool>& taken;
        // Covers the instances the loop never reached, for example when the second of three
        // interpreters throws: the first two are released by their own guards, the third here. It
        // is declared after both vectors and so destroyed before them, while its references are
        // still valid.
        ~ReleaseUntaken()
        {
            for (std::size_t i = 0; i < prepared.size(); ++i)
                if (!taken[i])
                    prepared[i].first->ReleaseInterpreter(prepared[i].second);
        }
    } releaseUntaken{prepared, taken};
    // Matches by descriptor address and marks the entry before returning it, so an instance is
    // given out once. Null means that none was kept for this descriptor.
    const auto takePrepared = [&](IInterpreterDescriptor& descriptor) -> IInterpreter* {
        for (std::size_t i = 0; i < prepared.size(); ++i)
            if (!taken[i] && prepared[i].first == &descriptor)
            {
                taken[i] = true;
                return prepared[i].second;
            }
        return nullptr;
    };

    unsigned int nextListId = 0;
    ForEachInterpreter(*this, [&](IInterpreterDescriptor& descriptor) {
        IInterpreter* const kept = takePrepared(descriptor);
        // Either branch builds the guard directly in instance, which C++17 guarantees; the copy
        // constructor is deleted, so a named temporary could not be returned here. Kept or new,
        // the instance is released when the lambda ends.
        const InterpreterInstance instance =
            kept != nullptr ? InterpreterInstance(descriptor, kept) : InterpreterInstance(descriptor);
        // Only a newly requested instance can be null, since PrepareInterpreters never keeps a
        // null one.
        if (instance.Get() == nullptr)
        {
            if (m_Logger != nullptr)
            {
                m_Logger->Log(1, Source, "Interpreter(ID=%d Name=%s) created no interpreter instance and was not run.",
                              AsSigned(descriptor.GetPluginID().GetValue()), descriptor.GetName());
            }
            return;
        }
        // An exception from here ends the loop, so the remaining interpreters do not run and no
        // success line is logged for this one.
        instance.Get()->Interpret(database, requirements, information);
        if (m_Logger != nullptr)
        {
            m_Logger->Log(Source, "Interpreter(ID=%d Name=%s Version=%d) ran with success.",
                          AsSigned(descriptor.GetPluginID().GetValue()), descriptor.GetName(),
                          descriptor.GetVersion());
        }
        if (kept != nullptr)
            return;  // its list was collected when it was made
        // Asked for only after Interpret, while the instance still exists; an interpreter without
        // a list uses up no id.
        if (ParameterList* const parameters = instance.Get()->GetParameterList())
        {
            m_ParameterList->AddParameterList(nextListId, parameters, nullptr, false, true);
            ++nextListId;
        }
    });
}

void InterpreterManager::SaveResults()
{
    // Each interpreter saves through a newly made instance, not the one that interpreted. Kept
    // instances are left alone for the next InterpretResults, and a descriptor that makes none is
    // skipped without a log line.
    ForEachInterpreter(*this, [](IInterpreterDescriptor& descriptor) {
        const InterpreterInstance instance(descriptor);
        if (instance.Get() != nullptr)
            instance.Get()->SaveResults();
    });
}

void InterpreterManager::QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer,
                                   int secondBufferSize, ETestResult* result, std::vector<Information*> requirements,
                                   std::vector<Information*> information)
{
    // All interpreters receive the same buffers and result pointer, one after another, so a later
    // one can overwrite what an earlier one wrote.
    ForEachInterpreter(*this, [&](IInterpreterDescriptor& descriptor) {
        const InterpreterInstance instance(descriptor);
        // Passed by value: every interpreter gets copies of its own.
        if (instance.Get() != nullptr)
        {
            instance.Get()->QueryInfo(query, firstBuffer, firstBufferSize, secondBuffer, secondBufferSize, result,
                                      requirements, information);
        }
    });
}

bool InterpreterManager::WriteRecommendedVideoSettings(const IResultDatabase* database,
                                                       std::vector<Information*>* requirements,
                                                       std::vector<Information*>* information)
{
    // Only the first registration counts: if it makes no instance, the answer is false and the
    // next interpreter is not tried.
    const PluginManagerAPI::Internal::ScopedIterator iterator = PluginManagerAPI::Internal::IterateRegistered(*this);
    PluginManagerAPI::IPluginDescriptor* const first = iterator->First();
    if (first == nullptr)
        return false;
    const InterpreterInstance instance(*static_cast<IInterpreterDescriptor*>(first));
    if (instance.Get() == nullptr)
        return false;
    return instance.Get()->WriteRecommendedVideoSettings(database, requirements, information);
}

ParameterList* InterpreterManager::GetParameterList()
{
    // The same object for the manager's whole life, so a host may fetch it before it is filled; it
    // must not be used after the manager is destroyed.
    return m_ParameterList;
}

void InterpreterManager::SetLogger(Log::Logger* logger)
{
    // Null leaves the current logger in place, so logging cannot be switched off this way. The
    // manager does not delete the logger, which must remain valid while loads and runs may use it.
    if (logger != nullptr)
        m_Logger = logger;
}
}  // namespace Detection
