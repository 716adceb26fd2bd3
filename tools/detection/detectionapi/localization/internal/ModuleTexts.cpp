#include "detectionapi/localization/internal/ModuleTexts.h"

#include "detectionapi/platform/ProfileString.h"

#include <algorithm>
#include <cstddef>
#include <mutex>

namespace LocalizationInternal
{
namespace
{
const char kSection[] = "localization";
const std::size_t kResultBufferSize = 1024;
// No entry of an INI file can be this text, so a lookup answering it found none.
const char kMissing[] = "\x01";

struct Registry
{
    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, ModuleTextFiles>> modules;  // in registration order
};

// Never destroyed: a module's record may go during the process's exit after every static object.
Registry& TheRegistry()
{
    static Registry* const registry = new Registry();
    return *registry;
}

bool Read(const std::string& path, const std::string& key, std::string& text)
{
    std::string found = Platform::ReadProfileString(kSection, key, kMissing, kResultBufferSize, path);
    if (found == kMissing)
        return false;
    text = std::move(found);
    return true;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

ModuleTextsRegistration::ModuleTextsRegistration(ModuleTextFiles files)
{
    if (files.Empty())
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    m_Id = registry.nextId++;
    registry.modules.emplace_back(m_Id, std::move(files));
}

ModuleTextsRegistration::~ModuleTextsRegistration()
{
    if (m_Id == 0)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.modules.erase(std::remove_if(registry.modules.begin(), registry.modules.end(),
                                          [&](const auto& entry) { return entry.first == m_Id; }),
                           registry.modules.end());
}

ModuleTextsRegistration::ModuleTextsRegistration(ModuleTextsRegistration&& other) noexcept : m_Id(other.m_Id)
{
    other.m_Id = 0;
}

ModuleTextsRegistration& ModuleTextsRegistration::operator=(ModuleTextsRegistration&& other) noexcept
{
    if (this != &other)
    {
        ModuleTextsRegistration old(std::move(*this));
        m_Id = other.m_Id;
        other.m_Id = 0;
    }
    return *this;
}

std::string LanguageOfFileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::transform(name.begin(), name.end(), name.begin(), Lower);
    const std::string suffix = ".ini";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    name.erase(name.size() - suffix.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return std::string();
    return name.substr(dot + 1);
}

bool FindModuleText(const std::string& key, const std::string& language, std::string& text)
{
    // A copy of the paths: the files are read without holding the lock.
    std::vector<ModuleTextFiles> modules;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.mutex);
        for (const auto& entry : registry.modules)
            modules.push_back(entry.second);
    }
    if (!language.empty())
        for (const ModuleTextFiles& files : modules)
            for (const auto& variant : files.languages)
                if (variant.first == language && Read(variant.second, key, text))
                    return true;
    for (const ModuleTextFiles& files : modules)
        if (!files.plain.empty() && Read(files.plain, key, text))
            return true;
    return false;
}
}  // namespace LocalizationInternal
