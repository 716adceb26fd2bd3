#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace LocalizationInternal
{
/// The display texts that ship beside one module, named after its whole file name:
/// "mymodule.intr.ini" and its language variants "mymodule.intr.<lang>.ini".
struct ModuleTextFiles
{
    std::string plain;  ///< the path of "<module>.ini"; empty when there is none
    /// (language, path) of each "<module>.<language>.ini", the language in lower case.
    std::vector<std::pair<std::string, std::string>> languages;

    bool Empty() const { return plain.empty() && languages.empty(); }
};

/// Makes one module's texts files answer the lookups the localization file cannot, for as long
/// as the object lives (the module's record in its manager). Movable, not copyable.
class ModuleTextsRegistration
{
public:
    ModuleTextsRegistration() = default;
    explicit ModuleTextsRegistration(ModuleTextFiles files);
    ~ModuleTextsRegistration();
    ModuleTextsRegistration(ModuleTextsRegistration&& other) noexcept;
    ModuleTextsRegistration& operator=(ModuleTextsRegistration&& other) noexcept;
    ModuleTextsRegistration(const ModuleTextsRegistration&) = delete;
    ModuleTextsRegistration& operator=(const ModuleTextsRegistration&) = delete;

private:
    std::uint64_t m_Id = 0;  // 0: nothing registered
};

/// The language a localization file's name ends in: "de" of ".../interpreter_local.de.ini";
/// empty for "interpreter_local.ini" and for a name that does not end in ".ini".
std::string LanguageOfFileName(const std::string& path);

/// The text for key from the registered modules' files: first every module's file of language
/// (when language is not empty), in the order the modules were registered, then every module's
/// plain file. False when none has an entry for key.
bool FindModuleText(const std::string& key, const std::string& language, std::string& text);
}  // namespace LocalizationInternal
