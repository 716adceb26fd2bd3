// The shipped localization file names every record the shipped interpreter can make, and every
// word and heading the host looks up.
#include "plugins/MachineResults.h"

#include "SystemInterpretation.h"

#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/platform/ProfileString.h"

#include "support/TemporaryDirectory.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace
{
// Tells a present entry from an absent one by the default alone: the reader gives back the default
// it was handed when it finds no such key, so a result that differs from it came from the file.
bool HasEntry(const std::string& key)
{
    // A value that no real text will equal. The hex escape takes as many hex digits as follow it,
    // and the "(" ends it after 01.
    const std::string absent = "\x01(absent)";
    return Platform::ReadProfileString("localization", key, absent, 1024, SHIPPED_INI) != absent;
}
}  // namespace

TEST(LocalizationFile, NamesEveryRecordOfTheSystemInterpreter)
{
    // A machine with eight adapters and monitors, the most the file names one by one, with two
    // kinds of cores, in a container that may use part of it.
    MachineResults results = DesktopResults();
    // Two usable cores are fewer than the 6 + 2 of the two kinds set below, which makes this a
    // machine that may use part of what it has.
    results["cpu.cores.usable"] = "2";
    results["cpu.cores.performance"] = "6";
    results["cpu.cores.efficiency"] = "2";
    results["memory.usable.mib"] = "4096";
    results["gpu.count"] = "8";
    results["monitor.count"] = "8";
    for (int i = 0; i < 8; ++i)
    {
        // The index is part of the key: i = 7 writes gpu7.name and monitor7.gpu, the last ones
        // that a count of 8 covers. All the monitors refer to adapter 0.
        results["gpu" + std::to_string(i) + ".name"] = "adapter";
        results["monitor" + std::to_string(i) + ".gpu"] = "0";
    }
    Detection::ResultDatabase database;
    Load(database, results);
    // The two vectors take plain pointers and nothing here deletes them, so the keeper stays in
    // scope until the last record has been read.
    PluginCommon::RecordKeeper keeper;
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    SystemInterpreter::InterpretSystem(database, SystemInterpreter::Thresholds(), keeper, requirements, information);

    // Requirements and information share one namespace of tags in the file. The set merges them,
    // so a tag in both lists is looked up once.
    std::set<std::string> tags;
    for (const auto* list : {&requirements, &information})
        for (Information* record : *list)
            tags.insert(record->GetTagName());
    // These four show that the results above really brought out the rarer records. Without them a
    // shorter set of tags would pass the loop below and prove little. DisplayAdapter7 is the
    // eighth adapter, counted from 0.
    ASSERT_EQ(tags.count("DisplayAdapter7"), 1u);
    ASSERT_EQ(tags.count("VideoMemoryRequirement"), 1u);
    ASSERT_EQ(tags.count("UsableMemory"), 1u);
    ASSERT_EQ(tags.count("EfficiencyCores"), 1u);
    for (const std::string& tag : tags)
        EXPECT_TRUE(HasEntry(tag)) << tag;
}

TEST(LocalizationFile, NamesTheWordsAndHeadingsTheHostAndRecordsUse)
{
    // The list is kept by hand: a word the host newly looks up is covered here once its key is
    // added.
    for (const char* key : {"yes", "no", "unknown", "missing", "none", "TestPassed", "TestFailed", "TestBelowRecommended",
                            "TestNotEvaluated", "InformationHeading", "RequirementsHeading", "OverallVerdict",
                            "PluginsHeading", "ResultsHeading", "ResultsSaved", "VideoSettingsWritten", "NoVideoSettings",
                            "DetectionFailed"})
        EXPECT_TRUE(HasEntry(key)) << key;
}

TEST(LocalizationFile, GermanAndEnglishNameTheSameKeysAndTranslateThem)
{
    // Keys as the files hold them: every "key=" line of the one section.
    const auto keysOf = [](const char* path) {
        // Parses the raw lines, because the profile reader as used here answers for one key at a
        // time and cannot list them. A file that does not open gives an empty set.
        std::ifstream in(path, std::ios::binary);
        std::set<std::string> keys;
        std::string line;
        while (std::getline(in, line))
        {
            // The first equals sign ends the key, so a value may hold more of them: "A=b=c" gives
            // "A". Blanks before the sign stay in the key, so "A =b" and "A=b" count as different
            // keys.
            const std::size_t equals = line.find('=');
            if (!line.empty() && line[0] != ';' && line[0] != '[' && equals != std::string::npos)
                keys.insert(line.substr(0, equals));
        }
        return keys;
    };
    const std::set<std::string> english = keysOf(SHIPPED_INI);
    const std::set<std::string> german = keysOf(SHIPPED_GERMAN_INI);
    // Guards against two unread files, whose empty sets would agree. The German set needs no such
    // floor: if it were empty, the next loop would report each English key.
    ASSERT_GT(english.size(), 50u) << "the English file was read";
    for (const std::string& key : english)
        EXPECT_EQ(german.count(key), 1u) << key << " is missing in the German file";
    for (const std::string& key : german)
        EXPECT_EQ(english.count(key), 1u) << key << " is missing in the English file";

    // Read back through the profile reader the library uses: a German text for words and headings.
    for (const char* key : {"TestPassed", "OverallVerdict", "MemoryRequirement", "unknown", "AnswerShort"})
    {
        // With an empty default, a key absent from both files gives two equal texts and fails the
        // first check. One absent from the German file alone would pass that check, which is why
        // the second asks for a text.
        const std::string en = Platform::ReadProfileString("localization", key, "", 1024, SHIPPED_INI);
        const std::string de = Platform::ReadProfileString("localization", key, "", 1024, SHIPPED_GERMAN_INI);
        EXPECT_NE(en, de) << key;
        EXPECT_FALSE(de.empty()) << key;
    }
}

TEST(LocalizationFile, TheInterpretersDescriptionsFollowTheFileAndNeverReadItAsAFormat)
{
    // Builds the database, the keeper and the records anew on each call, so a description is made
    // under the localization file set just before. The text is returned by value and outlives the
    // records it came from.
    const auto descriptionOf = [](const char* tag, const MachineResults& results = DesktopResults()) {
        Detection::ResultDatabase database;
        Load(database, results);
        PluginCommon::RecordKeeper keeper;
        std::vector<Information*> requirements;
        std::vector<Information*> information;
        SystemInterpreter::InterpretSystem(database, SystemInterpreter::Thresholds(), keeper, requirements, information);
        for (const auto* list : {&requirements, &information})
            for (Information* record : *list)
                if (record->GetTagName() == tag)
                    return record->GetDescriptionString();
        // Written as a std::string because both returns of the lambda must deduce the same type. A
        // record that is not made then shows up as this text in the failed comparison.
        return std::string("<no record>");
    };
    SetIniPath(SHIPPED_GERMAN_INI);
    EXPECT_EQ(descriptionOf("MemoryRequirement"), "mindestens 4096 MiB, empfohlen 8192 MiB");
    EXPECT_EQ(descriptionOf("PhysicalCores"), "in 1 Prozessorgehäuse(n)");
    SetIniPath(SHIPPED_INI);
    EXPECT_EQ(descriptionOf("MemoryRequirement"), "minimum 4096 MiB, recommended 8192 MiB");

    // A translator's slip: printf conversions stay text, an unknown number stays as it is.
    TemporaryDirectory folder;
    // In the memory text {1} is the minimum 4096 and {2} the recommended 8192, so asking for {2}
    // first shows that the file decides the order. {9} has no argument and "{x" is no complete
    // placeholder, so both come out unchanged.
    SetIniPath(folder.Write("slip.ini", "[localization]\nMemoryRequirementDescription=%s%n {2} {9} {1} {x\n"
                                        "DiskSpaceRequirementPlaceDescription={3} {1}\n"));
    EXPECT_EQ(descriptionOf("MemoryRequirement"), "%s%n 8192 {9} 4096 {x");
    // An argument is filled in once: a path holding "{1}" stays as it is.
    MachineResults braces = DesktopResults();
    // The pattern "{3} {1}" takes the path and then 2048. Filling in the result a second time
    // would turn the path's own "{1}" into a number and give "/home/2048 2048".
    braces["storage.home.path"] = "/home/{1}";
    EXPECT_EQ(descriptionOf("DiskSpaceRequirement", braces), "/home/{1} 2048");
    SetIniPath("");  // no file: the built-in English texts
    EXPECT_EQ(descriptionOf("CoreRequirement"), "minimum 2, recommended 4 logical processors");
}

// Under the German file no English word reaches what a reader sees of a record: its name,
// description, value, and the levels, note and value its description shows. Every value word is
// rendered: none, off, capable, enabled, unknown, not supported, missing; as requirements and as
// information, with levels raised and not.
TEST(LocalizationFile, GermanRecordsShowNoEnglishWord)
{
    struct Machine
    {
        const char* what;
        // Changes laid over the desktop's results; keys not named keep the desktop's values. As
        // empty means erase, a key that is present with an empty text cannot be described here.
        std::vector<std::pair<std::string, std::string>> set;  // an empty value erases the key
    };
    const Machine machines[] = {
        {"a desktop", {}},
        {"Secure Boot off, a TPM of no known version, a software rasterizer",
         {{"firmware.secureboot", "false"}, {"tpm.version", ""}, {"vulkan.device.count", "1"}, {"vulkan0.type", "cpu"},
          {"vulkan0.name", "llvmpipe"}, {"vulkan0.version", "1.3.230"}}},
        {"UEFI without a Secure Boot flag, no Vulkan device", {{"firmware.secureboot", ""}, {"vulkan.device.count", "0"}}},
        {"a BIOS machine without a TPM, a feature missing, nothing enumerated",
         {{"firmware.type", "bios"}, {"firmware.secureboot", ""}, {"tpm.present", "false"}, {"tpm.version", ""},
          {"cpu.feature.avx2", "false"}}},
        {"nothing known", {{"firmware.type", ""}, {"firmware.secureboot", ""}, {"tpm.present", ""}, {"tpm.version", ""},
                           {"memory.physical.total.mib", ""}, {"cpu.features", ""}, {"gpu0.memory.mib", ""},
                           {"vulkan.version", ""}}},
    };
    SystemInterpreter::Thresholds asked;
    asked.minimumVulkanVersion = "1.3";
    asked.recommendedDirect3DLevel = "12_0";
    asked.requireUefi = true;
    asked.requiredSecureBoot = 2;  // enabled
    asked.requiredTpm = 2;         // 2.0
    // Above the default recommended 8192, so the recommended level is raised to it and the wording
    // for raised levels is rendered too.
    asked.minimumMemoryMiB = 100000;
    // Starts as a copy, so the memory, Vulkan, Direct3D, UEFI and TPM levels stay as asked and
    // just the Secure Boot level and the software renderer differ.
    SystemInterpreter::Thresholds capable = asked;
    capable.requiredSecureBoot = 1;
    capable.allowSoftwareRenderer = true;
    const SystemInterpreter::Thresholds defaults;
    // The word boundaries let "on" match as a word of its own but not inside "Version". The search
    // minds case and whole forms: "device" is found, "Device" and "devices" are not.
    const std::regex english(R"(\b(none|off|capable|enabled|unknown|missing|not supported|not required|required|minimum|recommended|raised|judged|above|on|device|software renderer|loader)\b)");

    SetIniPath(SHIPPED_GERMAN_INI);
    for (const Machine& machine : machines)
        for (const SystemInterpreter::Thresholds* thresholds :
             std::vector<const SystemInterpreter::Thresholds*>{&defaults, &asked, &capable})
        {
            SCOPED_TRACE(machine.what);
            // A fresh copy for each pairing of machine and thresholds, so the changes of one run
            // do not carry over into the next.
            MachineResults results = DesktopResults();
            results["os.family"] = "windows";  // so that Direct3D is judged too
            for (const auto& [key, value] : machine.set)
            {
                // Erasing makes the result absent, which is how a fact that could not be found out
                // is represented here.
                if (value.empty())
                    results.erase(key);
                else
                    results[key] = value;
            }
            Detection::ResultDatabase database;
            Load(database, results);
            SystemInterpreter::RecordKeeper keeper;
            std::vector<Information*> requirements;
            std::vector<Information*> information;
            SystemInterpreter::InterpretSystem(database, *thresholds, keeper, requirements, information);
            for (const auto* list : {&requirements, &information})
                for (Information* record : *list)
                {
                    std::vector<std::string> shown = {record->GetDisplayString(), record->GetDescriptionString(),
                                                      record->GetValueString()};
                    // A null description adds nothing, and the record is then judged by its three
                    // texts above.
                    if (const RecordDescription* description = GetRecordDescription(*record))
                        shown.insert(shown.end(), {description->minimum, description->recommended, description->note,
                                                   description->valueText, description->unit});
                    for (const std::string& text : shown)
                        EXPECT_FALSE(std::regex_search(text, english)) << record->GetTagName() << ": " << text;
                }
        }
    // The path outlives this test, so the English file is put back for whatever runs next in the
    // process.
    SetIniPath(SHIPPED_INI);
}
