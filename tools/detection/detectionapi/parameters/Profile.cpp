/*
 * Reads a text profile into a tree of parameter lists and writes such a tree back out as a
 * profile. Applying runs in two steps that must keep their order: Check parses the text and
 * resolves each entry to a parameter without writing one, then Apply writes the resolved entries
 * and puts the old values back if either step recorded an error. Both steps share one
 * ProfileOutcome, whose error list decides between keeping and undoing. The reader and the writer
 * both look at nested lists through NestedLists, so a path that is written out leads to the same
 * list when it is read in.
 */
#include "detectionapi/parameters/Profile.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterConversion.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/parameters/ParameterType.h"
#include "detectionapi/parameters/internal/ProfileSyntax.h"

#include <algorithm>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <utility>

namespace Detection
{
namespace
{
// What a reader takes in at once; a file with more errors is likely no profile at all.
constexpr std::size_t MaxProfileErrors = 20;

// Compared with a folded section name, so this text has to stay in folded form itself.
const char* const HeaderSection = "profile";

std::string Quote(const std::string& name)
{
    return "'" + name + "'";
}

// The lists held by a list, each as (its name, the list), in the order their names first occur.
// A name held more than once stands for the last list of that name: each run appends the lists
// of the interpreters it used to the collected list again, so after a run the same list, or the
// list of a newer instance, follows the earlier entries, and the newest is the one in use.
std::vector<std::pair<std::string, ParameterList*>> NestedLists(const ParameterList& list)
{
    std::vector<std::pair<std::string, ParameterList*>> nested;
    for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
    {
        Parameter* const parameter = list.GetParameter(static_cast<int>(i));
        if (parameter == nullptr || parameter->Type() != ParameterTypeParameterList)
            continue;
        ParameterList* inner = nullptr;
        static_cast<ParameterParameterList*>(parameter)->GetValue(inner);
        // Skipping null lists here lets the callers use each returned pointer without a check of
        // their own.
        if (inner == nullptr)
            continue;
        const std::string name = inner->GetName();
        const auto same = std::find_if(nested.begin(), nested.end(), [&](const auto& entry) {
            return ParametersInternal::FoldedName(entry.first) == ParametersInternal::FoldedName(name);
        });
        // The entry is overwritten in place, so the later list takes the position of the first
        // one. Lists named X, Y, X in that order give two entries: X with the third list, then Y.
        if (same != nested.end())
            *same = {name, inner};
        else
            nested.emplace_back(name, inner);
    }
    return nested;
}

// Joins the names with commas for an error message. No names at all give "none", so a message
// never shows an empty pair of brackets.
std::string NameList(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

std::vector<std::string> NestedListNames(const ParameterList& list)
{
    std::vector<std::string> names;
    for (const auto& nested : NestedLists(list))
        names.push_back(nested.first);
    return names;
}

// The list a section's dotted path names, or null with the reason in error.
ParameterList* ResolveSection(ParameterList& lists, const std::string& path, std::string& error)
{
    // Walks down one list for each dotted step. For "A.B" the first round looks for A in the top
    // list; the second looks for B in A, and an error there adds "in list 'A'" because walked then
    // holds "A".
    ParameterList* current = &lists;
    std::string walked;
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t dot = path.find('.', begin);
        const std::string step = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        const std::string where = walked.empty() ? std::string() : " in list " + Quote(walked);
        std::vector<ParameterList*> found;
        for (const auto& nested : NestedLists(*current))
            if (ParametersInternal::FoldedName(nested.first) == ParametersInternal::FoldedName(step))
                found.push_back(nested.second);
        if (found.empty())
        {
            // Names the lists of the level where the walk stopped, not those of the top level, so
            // the reader sees what could have stood in place of the failed step.
            error = "unknown list " + Quote(step) + where + " (lists: " + NameList(NestedListNames(*current)) + ")";
            return nullptr;
        }
        if (found.size() > 1)
        {
            error = "the list name " + Quote(step) + where + " occurs " + std::to_string(found.size()) +
                    " times and cannot be addressed";
            return nullptr;
        }
        current = found.front();
        walked += (walked.empty() ? "" : ".") + step;
        if (dot == std::string::npos)
            return current;
        begin = dot + 1;
    }
}

// The parameter a key names in list, or null with the reason in error.
Parameter* ResolveKey(ParameterList& list, const std::string& listPath, const std::string& key, std::string& error)
{
    // Gathers every match instead of stopping at the first, so that a repeated name is refused
    // rather than one of its parameters being set by chance. This differs from nested lists, where
    // the last of a name wins.
    std::vector<Parameter*> found;
    for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
    {
        Parameter* const parameter = list.GetParameter(static_cast<int>(i));
        if (parameter != nullptr &&
            ParametersInternal::FoldedName(parameter->GetName()) == ParametersInternal::FoldedName(key))
            found.push_back(parameter);
    }
    if (found.empty())
    {
        error = "unknown parameter " + Quote(key) + " in list " + Quote(listPath);
        return nullptr;
    }
    if (found.size() > 1)
    {
        error = "the parameter name " + Quote(key) + " occurs " + std::to_string(found.size()) + " times in list " +
                Quote(listPath) + " and cannot be addressed";
        return nullptr;
    }
    // Tested only after the counts above, which leave exactly one match. A nested list has no
    // value of its own to assign, so the message points to the section form instead.
    if (found.front()->Type() == ParameterTypeParameterList)
    {
        error = Quote(key) + " is a list; address it as [" + listPath + "." + key + "]";
        return nullptr;
    }
    return found.front();
}

// A template because it serves two parameter classes, ParameterEnum and ParameterDynamicList; all
// it needs from them is GetChoiceCount and GetChoiceAt.
template <class Choices>
std::string ChoicesOf(const Choices& parameter)
{
    std::vector<std::string> names;
    std::string choice;
    for (unsigned int i = 0; i < parameter.GetChoiceCount(); ++i)
    {
        parameter.GetChoiceAt(choice, i);
        names.push_back(choice);
    }
    return NameList(names);
}

// Words the message for a text that does not fit the parameter's type. The casts below rely on the
// type tag, so each case may only cast to the class that reports that tag.
std::string NotOfType(Parameter& parameter, const std::string& key, const std::string& value)
{
    std::string message = "the value " + Quote(value) + " of " + Quote(key) + " is not ";
    switch (parameter.Type())
    {
    case ParameterTypeEnum:
        return message + "one of its choices: " + ChoicesOf(static_cast<ParameterEnum&>(parameter));
    case ParameterTypeDynamicList:
        return message + "one of its choices: " + ChoicesOf(static_cast<ParameterDynamicList&>(parameter));
    case ParameterTypeBool:
        return message + "true, false, yes, no, 1 or 0";
    case ParameterTypeInt:
        // Digits that make a number too large for the parameter: say so, with the range.
        if (!value.empty() && value.find_first_not_of("+-0123456789") == std::string::npos &&
            value.find_first_of("0123456789") != std::string::npos)
            return "the value " + Quote(value) + " of " + Quote(key) + " is out of range: a whole number from " +
                   std::to_string(std::numeric_limits<int>::min()) + " to " +
                   std::to_string(std::numeric_limits<int>::max());
        // Reached by an empty value, by one with other characters such as "12a", and by a sign
        // without digits such as "-". A value like "99999999999" has taken the range message
        // above.
        return message + "a whole decimal number";
    default:
        return message + "a " + ParameterTypeName(parameter);
    }
}

// One entry that names a parameter, checked and ready to be written.
struct Assignment
{
    unsigned int line = 0;
    std::string key;
    std::string value;
    // Points into the caller's lists and is not owned. It is set before the assignment is stored,
    // and the parameter has to stay alive until Apply is done.
    Parameter* parameter = nullptr;
};

// The section that entries currently belong to, in one of three states: the header, a resolved
// list, or neither. In the last state Entry drops what it is given, since the section line has
// already been reported.
struct SectionState
{
    ParameterList* list = nullptr;  // null: the section is the header, or it names no list
    bool header = false;
    std::string path;
};

// Good for one profile only: the assignments and the seen keys are never cleared. The outcome is
// held by reference, must outlive the applier and must start without errors, because Apply undoes
// its writes when it finds any there.
class ProfileApplier
{
public:
    ProfileApplier(const std::string& fileName, ProfileOutcome& outcome) : m_File(fileName), m_Outcome(outcome) {}

    void Check(const std::string& text, ParameterList& lists)
    {
        SectionState section;
        bool inSection = false;
        for (const ParametersInternal::ProfileLine& line : ParametersInternal::ParseProfile(text))
        {
            switch (line.kind)
            {
            case ParametersInternal::ProfileLine::Malformed:
                Error(line.number, line.message);
                // The entries below a header that is not understood belong to no known list:
                // they are not checked against the list above it.
                if (line.header)
                {
                    // Counts as being in a section, so that the entries below do not each add an
                    // "outside a section" error; the fresh state has neither header nor list, and
                    // Entry skips them silently.
                    inSection = true;
                    section = SectionState();
                }
                break;
            case ParametersInternal::ProfileLine::Section:
                inSection = true;
                section = OpenSection(line, lists);
                break;
            case ParametersInternal::ProfileLine::Entry:
                if (!inSection)
                    Error(line.number, "the entry " + Quote(line.key) + " is outside a section; put it below a [list]");
                else
                    Entry(line, section);
                break;
            }
        }
    }

    // Writes every checked value, so that each refusal is told; when anything in the profile is
    // wrong (here or in Check), every value written is put back, in reverse order.
    void Apply()
    {
        std::vector<std::pair<Parameter*, std::string>> previous;
        for (const Assignment& assignment : m_Assignments)
        {
            // The old text is read right before its own write, not in Check, so it includes the
            // effect of earlier writes. If a parameter goes from 1 to 2 and then to 3, the undo in
            // reverse order sets 2 and then 1.
            std::string before;
            const bool restorable = GetParameterText(*assignment.parameter, before);
            TakeRefusalExplanation();  // what an earlier write left is not this one's
            const ParameterTextResult result = SetParameterFromText(*assignment.parameter, assignment.value);
            // A refused write may have stored something else (a validator that corrects a value):
            // it is put back too.
            if (restorable)
                previous.emplace_back(assignment.parameter, before);
            if (result != ParameterTextResult::Set)
                Error(assignment.line, Refusal(result, assignment, restorable ? before : std::string()));
        }
        // Errors from Check count here too: one misspelt key is enough to undo all the writes,
        // even when none of them was refused.
        if (m_Outcome.errors.empty())
            return;
        for (auto undo = previous.rbegin(); undo != previous.rend(); ++undo)
            SetParameterFromText(*undo->first, undo->second);
    }

private:
    SectionState OpenSection(const ParametersInternal::ProfileLine& line, ParameterList& lists)
    {
        SectionState section;
        section.path = line.name;
        // The header name is tested before the lists, so a section with this name is taken as the
        // header and is not looked up among them.
        if (ParametersInternal::FoldedName(line.name) == HeaderSection)
        {
            section.header = true;
            return section;
        }
        std::string error;
        section.list = ResolveSection(lists, line.name, error);
        if (section.list == nullptr)
            Error(line.number, error);
        return section;
    }

    void Entry(const ParametersInternal::ProfileLine& line, const SectionState& section)
    {
        if (!section.header && section.list == nullptr)
            return;  // the section's own error says it all
        // Built from the path and not from the section's occurrence, so a key repeated in a second
        // section of the same name is still found. The newline keeps the parts apart: section "ab"
        // with key "c" differs from section "a" with key "bc".
        const std::string where =
            ParametersInternal::FoldedName(section.path) + "\n" + ParametersInternal::FoldedName(line.key);
        const auto first = m_Seen.emplace(where, line.number);
        if (!first.second)
        {
            Error(line.number, "the key " + Quote(line.key) + " is given twice in [" + section.path +
                                   "] (first on line " + std::to_string(first.first->second) + ")");
            return;
        }
        if (section.header)
        {
            const std::string key = ParametersInternal::FoldedName(line.key);
            // The header's texts go straight into the outcome. They are no parameter values, so
            // Apply neither writes them nor takes them back.
            if (key == "name")
                m_Outcome.name = line.value;
            else if (key == "description")
                m_Outcome.description = line.value;
            else
                Error(line.number, "unknown key " + Quote(line.key) + " in [profile] (keys: name, description)");
            return;
        }
        std::string error;
        Assignment assignment;
        assignment.line = line.number;
        assignment.key = line.key;
        assignment.value = line.value;
        assignment.parameter = ResolveKey(*section.list, section.path, line.key, error);
        // Only resolved keys are stored, which is why Apply can use the parameter pointer without
        // testing it.
        if (assignment.parameter == nullptr)
            Error(line.number, error);
        else
            m_Assignments.push_back(assignment);
    }

    // Has to be called directly after the failed write, before another one, since the explanation
    // it picks up belongs to the latest write. The kept text is the value read before that write.
    std::string Refusal(ParameterTextResult result, const Assignment& assignment, const std::string& kept)
    {
        Parameter& parameter = *assignment.parameter;
        switch (result)
        {
        case ParameterTextResult::Malformed:
            return NotOfType(parameter, assignment.key, assignment.value);
        case ParameterTextResult::NotSettable:
            return Quote(assignment.key) + " is a " + ParameterTypeName(parameter) +
                   " and cannot be set from a profile";
        case ParameterTextResult::Refused:
        // Apply asks only about results other than Set; the case is listed so that the switch
        // covers each result.
        case ParameterTextResult::Set:
            break;
        }
        const std::string why = TakeRefusalExplanation();
        return "the value " + Quote(assignment.value) + " of " + Quote(assignment.key) + " is refused" +
               (parameter.IsReadOnly() ? " (the parameter is read-only)" : "") + (why.empty() ? "" : " (" + why + ")") +
               "; it keeps " + Quote(kept);
    }

    // Appends in the order of discovery, those of Check before those of Apply; ApplyProfileText
    // later sorts them by line.
    void Error(unsigned int line, std::string message)
    {
        m_Outcome.errors.push_back(ProfileError{m_File, line, std::move(message)});
    }

    std::string m_File;
    ProfileOutcome& m_Outcome;
    std::vector<Assignment> m_Assignments;
    std::map<std::string, unsigned int> m_Seen;  // folded "section\nkey" -> first line
};

// Builds the profile text depth first in one buffer. What the reader could not take back is
// written as a comment line, so that the text as a whole can still be applied.
class ProfileWriter
{
public:
    void WriteLists(ParameterList& lists, const std::string& prefix)
    {
        const auto nested = NestedLists(lists);
        for (const auto& list : nested)
        {
            // The same dotted form that ResolveSection takes apart: list B inside the prefix "A"
            // becomes "A.B".
            const std::string path = prefix.empty() ? list.first : prefix + "." + list.first;
            std::size_t sameName = 0;
            for (const auto& other : nested)
                sameName +=
                    ParametersInternal::FoldedName(other.first) == ParametersInternal::FoldedName(list.first) ? 1 : 0;
            // A dot is forbidden in a list name because the reader splits there: a list named
            // "a.b" would be looked up as b inside a. Nothing below such a list is written either,
            // since the paths of its nested lists would lead through the same name.
            if (sameName > 1 || !Addressable(list.first, "."))
            {
                m_Text += "\n; the list [" + path + "] cannot be addressed by its name\n";
                continue;
            }
            m_Text += "\n[" + path + "]\n";
            if (!list.second->GetDescription().empty())
                m_Text += "; " + OneLine(list.second->GetDescription()) + "\n";
            // The list's own parameters must come before its nested lists: an entry belongs to the
            // section line last seen, so after the recursion they would fall under the last nested
            // section.
            WriteParameters(*list.second);
            WriteLists(*list.second, path);
        }
    }

    // Hands out the buffer itself, so that the caller can put the header in front before
    // WriteLists appends to it.
    std::string& Text() { return m_Text; }

private:
    // A name that the reader splits or trims differently cannot be written as a key or section.
    static bool Addressable(const std::string& name, const char* forbidden)
    {
        // The empty test comes first because front and back need at least one character. With an
        // empty forbidden text the second test lets everything pass, so a parameter name may
        // contain dots.
        return !name.empty() && name.find_first_of(forbidden) == std::string::npos &&
               name.find_first_of("[]=;#\"\r\n") == std::string::npos && name.front() != ' ' && name.back() != ' ';
    }

    static std::string OneLine(std::string text)
    {
        // A line break inside a description would end the comment, and the rest would be read as
        // profile lines. Each break character becomes one space, so "\r\n" turns into two.
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        return text;
    }

    void WriteParameters(ParameterList& list)
    {
        // Counted in a pass of its own, because the first parameter of a repeated name must
        // already be marked. Nested-list parameters are counted as well, though not written below,
        // since ResolveKey counts them when it looks for a repeated name.
        std::map<std::string, int> names;
        for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
            if (Parameter* const parameter = list.GetParameter(static_cast<int>(i)))
                ++names[ParametersInternal::FoldedName(parameter->GetName())];
        for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
        {
            Parameter* const parameter = list.GetParameter(static_cast<int>(i));
            if (parameter == nullptr || parameter->Type() == ParameterTypeParameterList)
                continue;
            const std::string name = parameter->GetName();
            if (std::string(parameter->GetDescription()).size() > 0)
                m_Text += "; " + OneLine(parameter->GetDescription()) + "\n";
            std::string value;
            bool written = GetParameterText(*parameter, value);
            const std::string line =
                name + " = " + (written ? ParametersInternal::QuotedProfileValue(value, written) : std::string());
            // The order of the cases matters: without a value there is no line to show, and a name
            // that cannot be addressed is noted before read-only. The last case alone writes a
            // live entry; a refused one would cause the whole profile to be undone.
            if (!written)
                m_Text += "; " + name + ": a " + ParameterTypeName(*parameter) + " this profile cannot hold\n";
            else if (names[ParametersInternal::FoldedName(name)] > 1 || !Addressable(name, ""))
                m_Text += "; " + line + "   (the name cannot be addressed)\n";
            else if (parameter->IsReadOnly())
                m_Text += "; " + line + "   (read-only)\n";
            else
                m_Text += line + "\n";
        }
    }

    std::string m_Text;
};
}  // namespace

std::string FormatProfileError(const ProfileError& error)
{
    return error.line == 0 ? error.file + ": " + error.message
                           : error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

ProfileOutcome ApplyProfileText(const std::string& text, const std::string& fileName, ParameterList& lists)
{
    // Held over both steps, because Apply uses the parameter pointers that Check has collected.
    const Detection::LibraryLock lock;
    ProfileOutcome outcome;
    ProfileApplier applier(fileName, outcome);
    applier.Check(text, lists);
    applier.Apply();
    // In the file's order, and no more than a reader takes in: the first MaxProfileErrors, then
    // how many more there are.
    std::stable_sort(outcome.errors.begin(), outcome.errors.end(),
                     [](const ProfileError& a, const ProfileError& b) { return a.line < b.line; });
    if (outcome.errors.size() > MaxProfileErrors)
    {
        const std::size_t more = outcome.errors.size() - MaxProfileErrors;
        outcome.errors.resize(MaxProfileErrors);
        outcome.errors.push_back(ProfileError{fileName, 0, "and " + std::to_string(more) + " more error" +
                                                               (more == 1 ? "" : "s") + " not shown"});
    }
    return outcome;
}

ProfileOutcome ApplyProfileFile(const std::string& path, ParameterList& lists)
{
    // ApplyProfileText takes the lock again while this one is held, so the lock has to allow
    // nesting within one thread.
    const Detection::LibraryLock lock;
    // A folder opens like a file on some systems and then reads as nothing. Paths are the
    // library's 8-bit texts, in the system's code page, as the narrow path constructor takes them.
    std::error_code error;
    std::ifstream file;
    // The form with an error code does not throw for a missing path; it yields false, the stream
    // stays closed, and the case below reports it. Binary mode passes the line ends to the parser
    // unchanged.
    if (std::filesystem::is_regular_file(std::filesystem::path(path), error))
        file.open(std::filesystem::path(path), std::ios::binary);
    if (!file.is_open())
    {
        ProfileOutcome outcome;
        outcome.errors.push_back(ProfileError{path, 0, "cannot be read (no such file, or not a file)"});
        return outcome;
    }
    // The extra brackets around the first iterator are needed: without them the line would declare
    // a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ApplyProfileText(text, path, lists);
}

std::string WriteProfileText(ParameterList& lists, const std::string& name, const std::string& description)
{
    ProfileWriter writer;
    // Refers to the writer's own buffer, so the header has to be appended before WriteLists runs
    // in order to stand first.
    std::string& text = writer.Text();
    bool written = true;
    if (!name.empty() || !description.empty())
        text += "[profile]\n";
    if (!name.empty())
        text += "name = " + ParametersInternal::QuotedProfileValue(name, written) + "\n";
    if (!description.empty())
        text += "description = " + ParametersInternal::QuotedProfileValue(description, written) + "\n";
    writer.WriteLists(lists, std::string());
    // WriteLists starts each section with a blank line, which is unwanted at the very top when
    // there is no header: "\n[A]\n" becomes "[A]\n". The comparison also holds for an empty text,
    // which is returned as it is.
    return text.compare(0, 1, "\n") == 0 ? text.substr(1) : text;
}
}  // namespace Detection
