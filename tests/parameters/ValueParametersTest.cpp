// The single-value parameters: type tags, display texts, typed and untyped access, value copy
// and binding.
#include "RecordingObserver.h"

#include "detectionapi/parameters/ParameterBool.h"
#include "detectionapi/parameters/ParameterFile.h"
#include "detectionapi/parameters/ParameterFloat.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/ParameterString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{
Parameter::Color MakeColor(unsigned int reserved, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    Parameter::Color color;
    color.Reserved = reserved;
    color.Red = r;
    color.Green = g;
    color.Blue = b;
    color.Alpha = a;
    return color;
}

std::string DisplayOf(const Parameter& parameter)
{
    // Starts with text on purpose: a display function that appended instead of replacing would
    // leave these words in front.
    std::string text = "previous content";
    parameter.GetDisplayValue(text);
    return text;
}
}

TEST(ValueParameters, ReportTheirTypeTags)
{
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Parameter::Color c;
    EXPECT_EQ(MakeParameter<ParameterInt>(&i)->Type(), ParameterTypeInt);
    EXPECT_EQ(MakeParameter<ParameterFloat>(&f)->Type(), ParameterTypeFloat);
    EXPECT_EQ(MakeParameter<ParameterBool>(&b)->Type(), ParameterTypeBool);
    EXPECT_EQ(MakeParameter<ParameterString>(&s)->Type(), ParameterTypeString);
    EXPECT_EQ(MakeParameter<ParameterFile>("*.txt", &s)->Type(), ParameterTypeFile);
    // The numbers are pinned next to the names, so an enumerator inserted in the middle fails here
    // instead of silently shifting the tags.
    EXPECT_EQ(ParameterTypeInt, 0);
    EXPECT_EQ(ParameterTypeFile, 7);
    EXPECT_EQ(ParameterTypeParameterList, 9);
    EXPECT_EQ(ParameterTypeDynamicList, 10);

    const struct
    {
        // Held as an int and cast later, so the table can also try 2. Only format 1 gives the RGBA
        // tag; 0 and 2 both report RGB.
        int format;
        ParameterType expected;
    } colours[] = {{0, ParameterTypeRGBColor}, {1, ParameterTypeRGBAColor}, {2, ParameterTypeRGBColor}};
    for (const auto& row : colours)
    {
        SCOPED_TRACE(row.format);
        auto colour = MakeParameter<ParameterRGBColor>(&c, static_cast<Parameter::Color::ColorFormat>(row.format));
        EXPECT_EQ(colour->Type(), row.expected);
    }
}

TEST(ValueParameters, DisplayTextsReplaceTheGivenText)
{
    int negative = -5, large = 2147483647;
    // Floats are shown with up to ten significant digits and without trailing zeros. That is why
    // 0.1f appears as 0.1000000015, its nearest float, while 0.5 stays short and 1e20f switches to
    // an exponent.
    float half = 0.5f, third = 1.0f / 3.0f, tenth = 0.1f, big = 1e20f;
    bool yes = true, no = false;
    std::string text = "some text", empty;
    // The reserved 99 must not appear in the text. Alpha does appear, even for a parameter in RGB
    // format.
    Parameter::Color colour = MakeColor(99, 255, 0, 128, 7);

    const struct
    {
        // Owners of the derived types convert to this base owner because they share one deleter
        // type, so each parameter still ends through DeleteThis().
        Owned<Parameter> parameter;
        const char* expected;
    } rows[] = {
        {MakeParameter<ParameterInt>(&negative), "-5"},
        {MakeParameter<ParameterInt>(&large), "2147483647"},
        {MakeParameter<ParameterFloat>(&half), "0.5"},
        {MakeParameter<ParameterFloat>(&third), "0.3333333433"},
        {MakeParameter<ParameterFloat>(&tenth), "0.1000000015"},
        {MakeParameter<ParameterFloat>(&big), "1.00000002e+20"},
        {MakeParameter<ParameterBool>(&yes), "1"},
        {MakeParameter<ParameterBool>(&no), "0"},
        {MakeParameter<ParameterString>(&text), "some text"},
        {MakeParameter<ParameterString>(&empty), ""},
        {MakeParameter<ParameterFile>("*.ini", &text), "some text"},
        {MakeParameter<ParameterRGBColor>(&colour, Parameter::Color::ColorFormatRGB), "255,0,128,7"},
        {MakeParameter<ParameterRGBColor>(&colour, Parameter::Color::ColorFormatRGBA), "255,0,128,7"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(DisplayOf(*row.parameter), row.expected);
    }
}

// The variable is changed behind the parameter's back, which shows that the text is made from the
// variable on each request and not from a stored copy.
TEST(ValueParameters, DisplayFollowsTheBoundVariable)
{
    int variable = 1;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    variable = 12;
    EXPECT_EQ(DisplayOf(*parameter), "12");
}

TEST(ColorDisplayText, ParsesBackIntoTheChannels)
{
    Parameter::Color written = MakeColor(5, 1, 22, 255, 0);
    auto parameter = MakeParameter<ParameterRGBColor>(&written, Parameter::Color::ColorFormatRGBA);
    // Each channel starts at 9, a value that none of the written channels has, so a channel the
    // parser skipped would show. The reserved field is not part of the text and keeps its 77.
    Parameter::Color read = MakeColor(77, 9, 9, 9, 9);

    ASSERT_TRUE(ParameterRGBColor::ParseDisplayValue(DisplayOf(*parameter).c_str(), read));

    EXPECT_EQ(read.Red, 1);
    EXPECT_EQ(read.Green, 22);
    EXPECT_EQ(read.Blue, 255);
    EXPECT_EQ(read.Alpha, 0);
    EXPECT_EQ(read.Reserved, 77u);
}

// Exactly four comma-separated numbers are accepted, each of one to three digits and at most 255,
// with no blanks or signs. So 0001 fails for its length although its value is 1, while 000 is
// accepted further down.
TEST(ColorDisplayText, RejectsTextsThatAreNotFourChannelsAndLeavesTheColour)
{
    const char* const rejected[] = {"",      "1,2,3",     "1,2,3,4,",  "1,2,3,4,5", "256,0,0,0", "1,,3,4",
                                    "a,b,c,d", " 1,2,3,4", "1,2,3,4 ", "-1,2,3,4", "0001,2,3,4", nullptr};
    for (const char* text : rejected)
    {
        SCOPED_TRACE(text == nullptr ? "(null)" : text);
        Parameter::Color colour = MakeColor(1, 2, 3, 4, 5);
        EXPECT_FALSE(ParameterRGBColor::ParseDisplayValue(text, colour));
        // Checks the first and the last channel because a text such as "1,2,3,4," only fails after
        // four good numbers. Nothing may be stored before the whole text is accepted.
        EXPECT_EQ(colour.Red, 2);
        EXPECT_EQ(colour.Alpha, 5);
    }
    Parameter::Color colour;
    EXPECT_TRUE(ParameterRGBColor::ParseDisplayValue("000,10,200,255", colour));
    EXPECT_EQ(colour.Blue, 200);
}

TEST(ValueParameters, TypedReadsCopyTheBoundValueOut)
{
    int i = -3;
    float f = 2.5f;
    bool b = true;
    std::string s = "text";
    Parameter::Color c = MakeColor(1, 2, 3, 4, 5);

    int readInt = 0;
    // The parameter is a temporary that is gone after this statement, so the value read has to be
    // a copy of its own.
    MakeParameter<ParameterInt>(&i)->GetValue(readInt);
    EXPECT_EQ(readInt, -3);
    float readFloat = 0;
    MakeParameter<ParameterFloat>(&f)->GetValue(readFloat);
    EXPECT_EQ(readFloat, 2.5f);
    bool readBool = false;
    MakeParameter<ParameterBool>(&b)->GetValue(readBool);
    EXPECT_TRUE(readBool);
    std::string readText;
    MakeParameter<ParameterFile>("", &s)->GetValue(readText);
    EXPECT_EQ(readText, "text");
    Parameter::Color readColour;
    MakeParameter<ParameterRGBColor>(&c, Parameter::Color::ColorFormatRGB)->GetValue(readColour);
    // Compares all bytes, so the reserved field has to come along with the four channels.
    EXPECT_EQ(std::memcmp(&readColour, &c, sizeof c), 0);
}

// The caller has to know the layout of each type. The size argument is 0 in all these calls and
// the value still arrives in full, so it does not limit what is written into the buffer.
TEST(ValueParameters, UntypedReadsUseTheDocumentedLayouts)
{
    int i = -3;
    float f = 2.5f;
    bool b = true;
    std::string s = "text";
    Parameter::Color c = MakeColor(0x01020304, 5, 6, 7, 8);

    unsigned char buffer[16];
    // The fill pattern marks untouched bytes. If the byte right after the value still holds 0xAA,
    // the read wrote no more than its own size.
    std::memset(buffer, 0xAA, sizeof buffer);
    MakeParameter<ParameterInt>(&i)->GetValue(buffer, 0);
    EXPECT_EQ(std::memcmp(buffer, &i, 4), 0);
    EXPECT_EQ(buffer[4], 0xAA);

    std::memset(buffer, 0xAA, sizeof buffer);
    MakeParameter<ParameterFloat>(&f)->GetValue(buffer, 0);
    EXPECT_EQ(std::memcmp(buffer, &f, 4), 0);
    EXPECT_EQ(buffer[4], 0xAA);

    std::memset(buffer, 0xAA, sizeof buffer);
    MakeParameter<ParameterBool>(&b)->GetValue(buffer, 0);
    // A bool takes a single byte, not the four of an int.
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 0xAA);

    std::memset(buffer, 0xAA, sizeof buffer);
    MakeParameter<ParameterRGBColor>(&c, Parameter::Color::ColorFormatRGB)->GetValue(buffer, 0);
    // A colour is read as eight bytes: the four of the reserved field first, then one for each
    // channel.
    EXPECT_EQ(std::memcmp(buffer, &c, 8), 0);
    EXPECT_EQ(buffer[8], 0xAA);

    std::string target = "old";
    // Text is the exception: the untyped pointer must point to a std::string, not to a character
    // buffer.
    MakeParameter<ParameterString>(&s)->GetValue(&target, 0);
    EXPECT_EQ(target, "text");
}

TEST(ValueParameters, UntypedWritesGoThroughTheChangeProtocol)
{
    Log log;
    RecordingObserver observer("o", log);
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Parameter::Color c = MakeColor(0x11223344, 0, 0, 0, 0);
    auto pi = MakeParameter<ParameterInt>(&i);
    auto pf = MakeParameter<ParameterFloat>(&f);
    auto pb = MakeParameter<ParameterBool>(&b);
    auto ps = MakeParameter<ParameterString>(&s);
    auto pc = MakeParameter<ParameterRGBColor>(&c, Parameter::Color::ColorFormatRGBA);
    // The list type is spelled out because the five pointers have different types and could not be
    // deduced to a common one.
    for (Parameter* p : std::initializer_list<Parameter*>{pi.get(), pf.get(), pb.get(), ps.get(), pc.get()})
        p->AddObserver(&observer);

    const int newInt = -77;
    pi->SetValue(&newInt, 0);
    const float newFloat = 0.25f;
    pf->SetValue(&newFloat, 0);
    const unsigned char newBool = 2;  // any non-zero byte
    pb->SetValue(&newBool, 0);
    // Writing text takes a C string, whereas the untyped read of the same parameter fills a
    // std::string.
    ps->SetValue("written", 0);
    // An untyped colour write takes only the four channel bytes, although an untyped read delivers
    // eight. The reserved field therefore keeps its old value, as checked below.
    const unsigned char channels[4] = {10, 20, 30, 40};
    pc->SetValue(channels, 0);

    EXPECT_EQ(i, -77);
    EXPECT_EQ(f, 0.25f);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "written");
    EXPECT_EQ(c.Red, 10);
    EXPECT_EQ(c.Green, 20);
    EXPECT_EQ(c.Blue, 30);
    EXPECT_EQ(c.Alpha, 40);
    EXPECT_EQ(c.Reserved, 0x11223344u);
    Log expected;
    // Five writes with three calls each give fifteen entries. The parameters are written one after
    // another, so the groups of three do not mix.
    for (int n = 0; n < 5; ++n)
        expected.insert(expected.end(), {"o:allow", "o:translate", "o:changed"});
    EXPECT_EQ(log, expected);

    log.clear();
    observer.allow = false;
    const int vetoed = 5;
    pi->SetValue(&vetoed, 0);
    EXPECT_EQ(i, -77);
    EXPECT_EQ(log, (Log{"o:allow", "o:changed"}));
}

TEST(ValueParameters, ReadOnlyKeepsTheVariableButStillNotifiesChanged)
{
    Log log;
    RecordingObserver observer("o", log);
    int variable = 4;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    // Set before the observer is added, so the changed notification of the flag itself stays out
    // of the log.
    parameter->SetReadOnly(true);
    parameter->AddObserver(&observer);

    parameter->SetValue(8);

    EXPECT_EQ(variable, 4);
    EXPECT_EQ(log, (Log{"o:allow", "o:changed"}));
}

TEST(ValueCopy, CopiesFromTheSameTypeThroughTheProtocol)
{
    Log log;
    RecordingObserver observer("o", log);
    int source = 7, target = 1;
    auto from = MakeParameter<ParameterInt>(&source);
    auto to = MakeParameter<ParameterInt>(&target);
    to->AddObserver(&observer);

    // The cast picks the assignment of the base class, which copies the value through the
    // protocol. Assigning without it takes over the binding instead, as
    // OwnClassAssignmentTakesOverOnlyTheBinding shows for files and colours.
    static_cast<Parameter&>(*to) = *from;

    EXPECT_EQ(target, 7);
    EXPECT_EQ(to->GetVariablePointer(), &target);  // the value is copied, not the binding
    EXPECT_EQ(log, (Log{"o:allow", "o:translate", "o:changed"}));

    log.clear();
    source = 9;
    observer.allow = false;
    static_cast<Parameter&>(*to) = *from;
    // The source already holds 9, but the veto keeps the target at the 7 from the first copy.
    EXPECT_EQ(target, 7);
    EXPECT_EQ(log, (Log{"o:allow", "o:changed"}));
}

// Type tags decide whether a value is copied. Each target starts with a value different from its
// source, so both a skipped and a performed copy can be seen.
TEST(ValueCopy, CopiesEveryValueTypeAndSkipsMismatchedTypes)
{
    float f1 = 1.5f, f2 = 0;
    bool b1 = true, b2 = false;
    std::string s1 = "one", s2 = "two", file1 = "a.txt", file2 = "b.txt";
    Parameter::Color c1 = MakeColor(1, 2, 3, 4, 5), c2 = MakeColor(0, 0, 0, 0, 0), c3 = MakeColor(0, 0, 0, 0, 0);
    int i1 = 7;
    auto pf1 = MakeParameter<ParameterFloat>(&f1), pf2 = MakeParameter<ParameterFloat>(&f2);
    auto pb1 = MakeParameter<ParameterBool>(&b1), pb2 = MakeParameter<ParameterBool>(&b2);
    auto ps1 = MakeParameter<ParameterString>(&s1), ps2 = MakeParameter<ParameterString>(&s2);
    auto pfile1 = MakeParameter<ParameterFile>("", &file1), pfile2 = MakeParameter<ParameterFile>("", &file2);
    auto rgb1 = MakeParameter<ParameterRGBColor>(&c1, Parameter::Color::ColorFormatRGB);
    auto rgb2 = MakeParameter<ParameterRGBColor>(&c2, Parameter::Color::ColorFormatRGB);
    auto rgba = MakeParameter<ParameterRGBColor>(&c3, Parameter::Color::ColorFormatRGBA);
    auto pi = MakeParameter<ParameterInt>(&i1);

    // Mismatched types first: nothing may change.
    static_cast<Parameter&>(*pf2) = *pi;
    // A string and a file parameter both hold text, yet their tags differ, so neither direction
    // copies.
    static_cast<Parameter&>(*ps2) = *pfile1;
    static_cast<Parameter&>(*pfile2) = *ps1;
    // One C++ class on both sides, but the RGB and RGBA formats give different tags, so this is
    // skipped too.
    static_cast<Parameter&>(*rgba) = *rgb1;
    static_cast<Parameter&>(*pi) = *pf1;
    EXPECT_EQ(f2, 0.0f);
    EXPECT_EQ(s2, "two");
    EXPECT_EQ(file2, "b.txt");
    EXPECT_EQ(c3.Red, 0);
    EXPECT_EQ(i1, 7);

    static_cast<Parameter&>(*pf2) = *pf1;
    static_cast<Parameter&>(*pb2) = *pb1;
    static_cast<Parameter&>(*ps2) = *ps1;
    static_cast<Parameter&>(*pfile2) = *pfile1;
    static_cast<Parameter&>(*rgb2) = *rgb1;
    EXPECT_EQ(f2, 1.5f);
    EXPECT_TRUE(b2);
    EXPECT_EQ(s2, "one");
    EXPECT_EQ(file2, "a.txt");
    // A value copy between colours carries the reserved field along, unlike the untyped write of
    // four channel bytes.
    EXPECT_EQ(std::memcmp(&c2, &c1, sizeof c1), 0);
}

TEST(ValueParameters, ACopyIsBoundToTheSameVariable)
{
    int variable = 1;
    auto source = MakeParameter<ParameterInt>(&variable);
    auto copy = MakeParameter<ParameterInt>(*source);

    // Source and copy share one variable: what is written through either one is read through the
    // other.
    copy->SetValue(5);
    int read = 0;
    source->GetValue(read);
    EXPECT_EQ(read, 5);
    source->SetValue(6);
    copy->GetValue(read);
    EXPECT_EQ(read, 6);

    std::string text;
    auto file = MakeParameter<ParameterFile>("*.log", &text);
    auto fileCopy = MakeParameter<ParameterFile>(*file);
    // The extension filter is copied along with the binding.
    EXPECT_EQ(fileCopy->GetExtensions(), "*.log");
    EXPECT_EQ(fileCopy->GetVariablePointer(), &text);
}

TEST(ValueParameters, OwnClassAssignmentTakesOverOnlyTheBinding)
{
    Log log;
    RecordingObserver observer("o", log);
    std::string first, second;
    auto source = MakeParameter<ParameterFile>("*.a", &first);
    source->SetName("source");
    auto target = MakeParameter<ParameterFile>("*.b", &second);
    target->SetName("target");
    target->SetParameterID(3);
    // The flag blocks writes of the value, but it does not stop the assignment below from binding
    // the parameter to another variable.
    target->SetReadOnly(true);
    target->AddObserver(&observer);

    *target = *source;

    // Binding and extensions come from the source, while name, id, flag and observers stay with
    // the target. That is the reverse of copy construction, which takes those over as well.
    EXPECT_EQ(target->GetVariablePointer(), &first);
    EXPECT_EQ(target->GetExtensions(), "*.a");
    EXPECT_STREQ(target->GetName(), "target");
    EXPECT_EQ(target->GetParameterID(), 3u);
    EXPECT_TRUE(target->IsReadOnly());
    target->SetVisible(true);
    // The only entry comes from SetVisible. It shows that the observer is still registered and
    // that the assignment notified nobody.
    EXPECT_EQ(log, (Log{"o:changed"}));

    Parameter::Color c1, c2;
    auto rgba = MakeParameter<ParameterRGBColor>(&c1, Parameter::Color::ColorFormatRGBA);
    auto rgb = MakeParameter<ParameterRGBColor>(&c2, Parameter::Color::ColorFormatRGB);
    *rgb = *rgba;
    // The format travels with the binding, so the type tag of an existing parameter changes here
    // from RGB to RGBA.
    EXPECT_EQ(rgb->Type(), ParameterTypeRGBAColor);
    EXPECT_EQ(rgb->GetVariablePointer(), &c1);
}

TEST(ValueParameters, RebindingMovesReadsAndWritesAndNotifiesNobody)
{
    Log log;
    RecordingObserver observer("o", log);
    float first = 1, second = 2;
    auto parameter = MakeParameter<ParameterFloat>(&first);
    parameter->AddObserver(&observer);

    // Only the address is exchanged, and neither variable is written. The next write reaches
    // second, while first keeps its 1.
    parameter->SetVariablePointer(&second);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(parameter->GetVariablePointer(), &second);
    parameter->SetValue(3.0f);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 3.0f);
}
