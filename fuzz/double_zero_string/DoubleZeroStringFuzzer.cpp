// Runs arbitrary sequences of list operations, raw double-NUL buffers and texts from the list's
// own buffer among them, against a plain model of the entries. After every step the list must
// hold the model's entries in the double-NUL layout, and a copy or an assignment must equal it.

#include "detectionapi/parameters/DoubleZeroString.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Model = std::vector<std::string>;

constexpr unsigned int kLargeList = 1u << 16;

[[noreturn]] void Fail(const char* what, unsigned int index)
{
    std::fprintf(stderr, "double-zero string: %s (entry %u)\n", what, index);
    std::abort();
}

// The entries a double-NUL list hands over: every text up to the first empty one.
Model EntriesOf(const char* list)
{
    Model entries;
    for (; *list != '\0'; list += std::strlen(list) + 1)
        entries.emplace_back(list);
    return entries;
}

// Every entry is compared when `whole`; otherwise, for long lists, the last few only (the ones a
// step changes), so that a run of steps does not cost the square of the list's length.
void Check(const DoubleZeroString& list, const Model& model, bool whole = true)
{
    if (list.GetCount() != model.size())
        Fail("the count differs from the model", list.GetCount());
    const char* buffer = list;
    std::size_t position = 0;
    unsigned int first = 0;
    if (!whole && list.GetCount() > 64)
    {
        first = list.GetCount() - 8;
        for (unsigned int i = 0; i < first; ++i)
            position += model[i].size() + 1;
    }
    for (unsigned int i = first; i < list.GetCount(); ++i)
    {
        if (list.Get(i) != buffer + position)
            Fail("an entry does not start right after the one before", i);
        if (list.Length(i) != model[i].size() || std::memcmp(list.Get(i), model[i].c_str(), model[i].size() + 1) != 0)
            Fail("an entry differs from the model", i);
        // Find is linear: asked in whole checks only, for the first and the last few entries.
        if (whole && (i < 4 || i + 4 >= list.GetCount()))
        {
            const int found = list.Find(model[i].c_str());
            if (found < 0 || found > static_cast<int>(i) || model[static_cast<unsigned int>(found)] != model[i])
                Fail("Find does not give the first equal entry", i);
            for (int j = 0; j < found; ++j)
            {
                if (model[static_cast<unsigned int>(j)] == model[i])
                    Fail("Find passes over an equal entry", i);
            }
        }
        position += model[i].size() + 1;
    }
    if (list.Size() != position + 1 || buffer[position] != '\0')
        Fail("the list is not closed by one more NUL", list.GetCount());
    // An empty list reads as an empty double-NUL list: a NUL, then another.
    if (model.empty() && buffer[1] != '\0')
        Fail("an empty list is not two NULs", 0);
    if (list.Get(list.GetCount()) != nullptr || list.Length(list.GetCount()) != 0)
        Fail("an index past the end answers", list.GetCount());
}

enum class Step
{
    Add,
    AddRawList,
    AddOwnEntry,
    AddOwnTail,
    AddOwnList,
    Empty,
    CopyBack,
    AssignOver,
    SelfAssign,
    kMaxValue = SelfAssign
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    DoubleZeroString list;
    Model model;
    while (input.remaining_bytes() > 0)
    {
        switch (input.ConsumeEnum<Step>())
        {
        case Step::Add:
        {
            // A text may hold a NUL: the list takes it up to there, as any C text.
            const std::string text = input.ConsumeRandomLengthString(600);
            list.Add(text.c_str());
            model.emplace_back(text.c_str());
            break;
        }
        case Step::AddRawList:
        {
            // Raw bytes closed by two NULs, so the source is a double-NUL list whatever it holds.
            std::string raw = input.ConsumeRandomLengthString(1200);
            raw.append(2, '\0');
            list.AddDoubleZero(raw.data());
            for (const std::string& entry : EntriesOf(raw.data()))
                model.push_back(entry);
            break;
        }
        case Step::AddOwnEntry:
            if (!model.empty())
            {
                const unsigned int index = input.ConsumeIntegralInRange<unsigned int>(0, list.GetCount() - 1);
                list.Add(list.Get(index));
                model.push_back(model[index]);
            }
            break;
        case Step::AddOwnTail:
            if (!model.empty())
            {
                // The tail of an entry, down to the empty text at its very end.
                const unsigned int index = input.ConsumeIntegralInRange<unsigned int>(0, list.GetCount() - 1);
                const unsigned int offset = input.ConsumeIntegralInRange<unsigned int>(0, list.Length(index));
                list.Add(list.Get(index) + offset);
                model.push_back(model[index].substr(offset));
            }
            break;
        case Step::AddOwnList:
        {
            // Each of these doubles the list; beyond a few of them only the memory grows.
            if (list.Size() > kLargeList)
                break;
            const Model own = EntriesOf(list);
            list.AddDoubleZero(list);
            model.insert(model.end(), own.begin(), own.end());
            break;
        }
        case Step::Empty:
            list.Empty();
            model.clear();
            break;
        case Step::CopyBack:
        {
            const DoubleZeroString copy(list);
            Check(copy, model);
            list = copy;
            break;
        }
        case Step::AssignOver:
        {
            DoubleZeroString other;
            other.Add("replaced");
            other = list;
            Check(other, model);
            break;
        }
        case Step::SelfAssign:
        {
            DoubleZeroString& same = list;
            list = same;
            break;
        }
        }
        Check(list, model, false);
    }
    Check(list, model);
    const DoubleZeroString copy(list);
    Check(copy, model);
    return 0;
}
