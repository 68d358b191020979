// The text XML reader: instructions into the characters they stand for, attributes and run records, and
// inserting text into a story with them.

#include "commonZi/KelTextFormatData.h"

#include "TextXmlSupport.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"
#include "host/text/ILanguageList.h"
#include "host/text/TextIDs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace text_format_data_test {

using text_xml_test::InstructionMaker;
using text_xml_test::StoryDocument;
using Flags = std::uint64_t;

// Feeds instructions to a text reader and checks both its stored state and what InsertText then
// does to a story. An instruction may leave pending characters, a break character, flags, label
// values or an attribute in the style. The next insert puts the pending characters in front of its
// text and, unless told to skip them, applies the attributes over the inserted range. State builds
// up from one instruction to the next until Reset, an insert or a successful apply clears its
// share, so the order of calls within a test matters.
constexpr Flags kBreak = Flags{1} << 30;
// Both bits are set together by an insertion point instruction, even one with empty data.
constexpr Flags kInsPoint = (Flags{1} << 39) | (Flags{1} << 40);

class KelTextFormatDataTest : public ::testing::Test
{
protected:
    // Counts the journal's command entries by their "begin " prefix, so a command with further
    // entries isn't counted twice. Setup commands are in the journal too, so compare counts taken
    // before and after a step.
    std::size_t TextCommands()
    {
        std::size_t count = 0;
        for (const std::string& text : host_.GetJournal().Texts("command"))
            count += text.rfind("begin ", 0) == 0 ? 1 : 0;
        return count;
    }

    // Declared first because the story document is made in the running host and must be gone
    // before the host is.
    hs::TestHost host_;
    StoryDocument story_;
    InstructionMaker make_;
};

// One instruction with the state it must leave in a fresh reader. A break is kept as a character
// and a flag and does not enter the text by itself, so inserted is empty in those rows.
struct InstructionRow {
    const wchar_t* target;
    const wchar_t* data;
    // A string object and not a pointer, since two rows expect a single U+0000, which a terminated
    // string would lose.
    std::u16string inserted;  // in front of the next text
    char16_t breakChar;
    Flags flags;
};

class InstructionTableTest : public KelTextFormatDataTest, public ::testing::WithParamInterface<InstructionRow>
{
};

// Each instruction, then the text "x" inserted at the story's start.
TEST_P(InstructionTableTest, CharacterBreakAndFlagsReachTheNextText)
{
    const InstructionRow& row = GetParam();
    KelTextFormatData reader(story_.Document().get());
    reader.HandleInstruction(make_.Make(row.target, row.data));
    // The last target and data are kept for ignored instructions as well, so this holds for rows
    // such as NOSUCHTARGET.
    EXPECT_EQ(reader.GetLastTarget(), row.target);
    EXPECT_EQ(reader.GetLastData(), row.data);
    EXPECT_EQ(reader.GetBreakChar(), row.breakChar);
    EXPECT_EQ(reader.GetFlags(), row.flags);

    // The fifth argument skips the attributes and the sixth is extra length for them; here only
    // the characters matter.
    ASSERT_EQ(KelTextFormatData::InsertText(story_.Model().get(), 0, L"x", reader, true, 0), 0);
    // The closing \r is the story's own last paragraph mark. For EMSPACE the whole story is
    // U+2003, x, \r.
    EXPECT_EQ(story_.Text(), row.inserted + u"x\r");
    // A successful insert uses up the pending characters, so the next text doesn't get them again.
    EXPECT_TRUE(reader.GetPendingText().empty());
}

// Targets are matched whole and with their case: "emspace" and "EMSPACES" insert nothing.
// LABELSTART with two parts sets no flag because that takes a fifth part, while LABELFINISH with
// five sets bit 32.
INSTANTIATE_TEST_SUITE_P(
    Targets, InstructionTableTest,
    ::testing::Values(
        InstructionRow{L"TEXTINBOX", L"7", u"", 0, 0}, InstructionRow{L"BREAKCOLUMN", L"", u"", 0xE00B, kBreak},
        InstructionRow{L"BREAKFRAME", L"", u"", 0xE00D, kBreak}, InstructionRow{L"BREAKPAGE", L"", u"", 0xE00C, kBreak},
        InstructionRow{L"BREAKEVENPAGE", L"", u"", 0xE00F, kBreak},
        InstructionRow{L"INDENTTOHERE", L"", u"\u0007", 0, 0}, InstructionRow{L"DISCHYPHEN", L"", u"\u00AD", 0, 0},
        InstructionRow{L"EMSPACE", L"", u"\u2003", 0, 0}, InstructionRow{L"ENSPACE", L"", u"\u2002", 0, 0},
        InstructionRow{L"FIGURESPACE", L"", u"\u2007", 0, 0}, InstructionRow{L"HAIRSPACE", L"", u"\u200A", 0, 0},
        InstructionRow{L"FLURSPACE", L"", u"\u2001", 0, 0}, InstructionRow{L"THINSPACE", L"", u"\u2009", 0, 0},
        InstructionRow{L"PUNCTUATIONSPACE", L"", u"\u2008", 0, 0},
        InstructionRow{L"QUARTERSPACE", L"", u"\u2005", 0, 0}, InstructionRow{L"SIXTHSPACE", L"", u"\u2006", 0, 0},
        InstructionRow{L"RIGHTALIGNEDTAB", L"", u"\u0008", 0, 0},
        InstructionRow{L"FOOTNOTEMARKER", L"", u"\u0004", 0, 0},
        InstructionRow{L"TEXTCHARNULL", L"", std::u16string(1, u'\0'), 0, 0},
        InstructionRow{L"TABLE", L"2:3", u"", 0, Flags{1} << 38}, InstructionRow{L"PAGENUMBER", L"", u"\u0018", 0, 0},
        InstructionRow{L"SECTIONNAME", L"", u"\u0019", 0, 0},
        InstructionRow{L"NONROMANSPECIALGLYPH", L"", u"\u001A", 0, 0},
        InstructionRow{L"UNKNOWNCHAR", L"", std::u16string(1, u'\0'), 0, 0},
        InstructionRow{L"LABELSTART", L"1:2", u"", 0, 0}, InstructionRow{L"LABELFINISH", L"1:2:3:4:t", u"", 0, Flags{1} << 32},
        InstructionRow{L"TCINFO", L"", u"", 0, Flags{1} << 37}, InstructionRow{L"ZelINSPOINT", L"", u"", 0, kInsPoint},
        // Attribute keys go to the style, never to the table.
        InstructionRow{L"CFONTSIZE", L"14", u"", 0, 0},
        // Targets of the writer that the reader ignores, and near misses.
        InstructionRow{L"THIRDSPACE", L"", u"", 0, 0}, InstructionRow{L"BREAKSPACE", L"", u"", 0, 0},
        InstructionRow{L"BREAKRUNINSTYLE", L"", u"", 0, 0}, InstructionRow{L"emspace", L"", u"", 0, 0},
        InstructionRow{L"EMSPACES", L"", u"", 0, 0}, InstructionRow{L"NOSUCHTARGET", L"7", u"", 0, 0}));

TEST_F(KelTextFormatDataTest, RunRecordsKeepWhatResetDoesNotClear)
{
    KelTextFormatData reader(story_.Document().get());
    // CFONTSIZE comes last, so its "14" is the last data expected below. The blanks around 12 test
    // that the number is read without them.
    for (const auto& [target, data] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"BREAKPAGE", L""}, {L"TEXTINBOX", L" 12 "}, {L"TABLE", L"t"}, {L"LABELSTART", L"1:2:3:4:label"},
             {L"ZelINSPOINT", L"1:17"}, {L"EMSPACE", L""}, {L"CFONTSIZE", L"14"}})
        reader.HandleInstruction(make_.Make(target, data));
    EXPECT_EQ(reader.GetTextInBoxId(), 12);
    EXPECT_TRUE(reader.IsNewTextInBox());
    EXPECT_EQ(reader.GetTableText(), L"t");

    reader.Reset();
    EXPECT_EQ(reader.GetFlags(), 0u);
    EXPECT_EQ(reader.GetTextInBoxId(), 0);
    EXPECT_FALSE(reader.IsNewTextInBox());
    EXPECT_TRUE(reader.GetPendingText().empty());
    EXPECT_TRUE(reader.GetTableText().empty());
    EXPECT_TRUE(reader.GetLastTarget().empty());
    EXPECT_EQ(reader.GetBreakChar(), 0xE00C);
    // The set of box ids already met outlives Reset, which lets a later run with the same id be
    // recognised as not new.
    EXPECT_EQ(reader.GetTextInBoxIds(), (std::set<std::int32_t>{12}));
    EXPECT_EQ(reader.GetLabelValue4(), 4);
    EXPECT_EQ(reader.GetLabelText(), L"label");
    EXPECT_EQ(reader.GetLastData(), L"14");
    EXPECT_EQ(reader.GetInsPointKind(), 1);
    EXPECT_EQ(reader.GetInsPointId(), 17);

    // The style was reset too: the next text gets no size.
    ASSERT_EQ(KelTextFormatData::InsertText(story_.Model().get(), 0, L"ab", reader, false, 0), 0);
    // One digit per text unit, 1 where a character override lies; the closing paragraph mark isn't
    // included.
    EXPECT_EQ(story_.Overrides(hs::kCharAttrStrandBoss), "00");
}

TEST_F(KelTextFormatDataTest, LabelsSplitAtColonsWithoutEmptyPartsAndStopAtABadNumber)
{
    KelTextFormatData reader(story_.Document().get());
    reader.ParseLabelStart(L"1:2:3:4");
    EXPECT_EQ(reader.GetFlags(), 0u) << "no fifth part, no flag";
    EXPECT_EQ(std::vector<int>({reader.GetLabelValue1(), reader.GetLabelValue2(), reader.GetLabelValue3(), reader.GetLabelValue4()}),
              std::vector<int>({1, 2, 3, 4}));

    // Empty parts are dropped before counting, leaving 5, 6, 7, 8, x, y. The first four are the
    // values, the fifth is the text, and y is ignored.
    reader.ParseLabelStart(L":5::6:7:8:x:y");
    EXPECT_EQ(reader.GetFlags(), Flags{1} << 31);
    EXPECT_EQ(reader.GetLabelText(), L"x");
    EXPECT_EQ(std::vector<int>({reader.GetLabelValue1(), reader.GetLabelValue2(), reader.GetLabelValue3(), reader.GetLabelValue4()}),
              std::vector<int>({5, 6, 7, 8}));

    // 2147483648 is one more than a signed 32-bit value can hold. Conversion goes from left to
    // right and stops there, so the 9 is stored but the valid 1 after it isn't.
    EXPECT_THROW(reader.ParseLabelFinish(L"9:2147483648:1"), std::bad_cast);
    EXPECT_EQ(reader.GetLabelValue1(), 9) << "converted before the failure";
    // Start and finish labels share these fields, so 6 and 7 are left over from the start label
    // parsed before.
    EXPECT_EQ(reader.GetLabelValue2(), 6);
    EXPECT_EQ(reader.GetLabelValue3(), 7);
}

TEST_F(KelTextFormatDataTest, InsertionPointsAndTextInBoxIds)
{
    KelTextFormatData reader(story_.Document().get());
    reader.HandleInstruction(make_.Make(L"ZelINSPOINT", L"1:17"));
    EXPECT_EQ(reader.GetInsPointKind(), 1);
    EXPECT_EQ(reader.GetInsPointId(), 17);
    reader.HandleInstruction(make_.Make(L"ZelINSPOINT", L"2:18"));
    EXPECT_EQ(reader.GetInsPointKind(), 2);
    EXPECT_EQ(reader.GetInsPointId(), 17) << "an id is read for kind 1 only";
    reader.HandleInstruction(make_.Make(L"ZelINSPOINT", L" 17 "));
    EXPECT_EQ(reader.GetInsPointKind(), 17);
    // Trailing characters make the number invalid although blanks around it are accepted; the kind
    // keeps its earlier value.
    EXPECT_THROW(reader.HandleInstruction(make_.Make(L"ZelINSPOINT", L"17x")), std::bad_cast);
    EXPECT_EQ(reader.GetInsPointKind(), 17);
    EXPECT_EQ(reader.GetFlags(), kInsPoint);

    // Empty data is an error for this target, unlike for an insertion point, where it only sets
    // the flags.
    EXPECT_THROW(reader.HandleInstruction(make_.Make(L"TEXTINBOX", L"")), std::bad_cast);
    reader.HandleInstruction(make_.Make(L"TEXTINBOX", L"5"));
    reader.HandleInstruction(make_.Make(L"TEXTINBOX", L"5"));
    // The second 5 is already in the set but doesn't turn the mark off; only after Reset does the
    // same id count as known.
    EXPECT_TRUE(reader.IsNewTextInBox()) << "kept from the first time";
    reader.Reset();
    reader.HandleInstruction(make_.Make(L"TEXTINBOX", L"5"));
    EXPECT_FALSE(reader.IsNewTextInBox());
    EXPECT_EQ(reader.GetTextInBoxId(), 5);
}

TEST_F(KelTextFormatDataTest, AFailedInsertLosesThePendingCharactersAStoryWithoutCommandsKeepsThem)
{
    KelTextFormatData reader(story_.Document().get());
    reader.HandleInstruction(make_.Make(L"EMSPACE", L""));
    // Without the command interface the insert gives up before it touches the reader. The return
    // value is 1 in both failures here, so only the pending text tells them apart.
    host_->GetFaults().HideInterface(hs::kTextStoryBoss, hs::IID_ITEXTMODELCMDS);
    EXPECT_EQ(KelTextFormatData::InsertText(story_.Model().get(), 0, L"x", reader, false, 0), 1);
    EXPECT_EQ(reader.GetPendingText(), L"\u2003");

    // Takes the fault away again; from here the insert gets as far as its command.
    host_->GetFaults() = hs::Faults();
    // The story holds just its paragraph mark, so position 50 is past the end and the insert
    // itself fails, after the pending characters were taken.
    EXPECT_EQ(KelTextFormatData::InsertText(story_.Model().get(), 50, L"x", reader, false, 0), 1);
    EXPECT_TRUE(reader.GetPendingText().empty());
    EXPECT_EQ(story_.Text(), u"\r");
}

TEST_F(KelTextFormatDataTest, AttributesGoOverTheInsertedUnitsAndExtraLengthUnlessSkipped)
{
    const hs::InterfacePtr<hs::ITextModel> model = story_.Model();
    KelTextFormatData reader(story_.Document().get());
    ASSERT_EQ(KelTextFormatData::InsertText(model.get(), 0, L"abcd", reader, false, 0), 0);

    // The setup and the first insert have already run commands, so only the difference shows
    // whether the apply ran one.
    const std::size_t before = TextCommands();
    EXPECT_EQ(KelTextFormatData::ApplyAttributes(model.get(), reader, 0, 2), 0);
    EXPECT_EQ(TextCommands(), before) << "an empty style runs no command";

    reader.HandleInstruction(make_.Make(L"CFONTSIZE", L"14"));
    reader.HandleInstruction(make_.Make(L"TCINFO", L""));
    reader.HandleInstruction(make_.Make(L"EMSPACE", L""));
    // Inserted at 1: one pending unit, two surrogates and one extra unit make four, so the size
    // covers positions 1 to 4 and reaches the old "b".
    ASSERT_EQ(KelTextFormatData::InsertText(model.get(), 1, L"\U0001F600", reader, false, 1), 0);
    EXPECT_EQ(story_.Text(), u"a\u2003\U0001F600bcd\r");
    EXPECT_EQ(story_.Overrides(hs::kCharAttrStrandBoss), "0111100") << "U+2003, two surrogates and one extra unit";
    EXPECT_EQ(reader.GetFlags(), 0u) << "cleared by the successful apply";

    reader.HandleInstruction(make_.Make(L"CFONTSIZE", L"20"));
    ASSERT_EQ(KelTextFormatData::InsertText(model.get(), 0, L"z", reader, true, 0), 0);
    // The new first unit has no override, and the earlier ones only move along by one.
    EXPECT_EQ(story_.Overrides(hs::kCharAttrStrandBoss), "00111100") << "skipped";

    // An apply command that fails (a range past the story's end) keeps the text and the 0.
    ASSERT_EQ(KelTextFormatData::InsertText(model.get(), 0, L"y", reader, false, 100), 0);
    EXPECT_EQ(story_.Text().substr(0, 2), u"yz");
    EXPECT_EQ(story_.Overrides(hs::kCharAttrStrandBoss), "000111100");
}

TEST_F(KelTextFormatDataTest, ALanguageOnlyInTheApplicationListIsAddedToTheDocument)
{
    const hs::InterfacePtr<hs::ILanguageList> languages(story_.Builder().GetDocument(), hs::IID_ILANGUAGELIST);
    ASSERT_TRUE(languages);
    // Without this the check after the insert would prove nothing, as the language might have been
    // in the document before.
    ASSERT_EQ(languages->FindByID(0x000C), hs::kInvalidUID);
    KelTextFormatData reader(story_.Document().get());
    reader.HandleInstruction(make_.Make(L"CLANGUAGE", L"French"));
    ASSERT_EQ(KelTextFormatData::InsertText(story_.Model().get(), 0, L"oui", reader, false, 0), 0);
    // Handling the instruction needs no prior setup of the document: by the end of the insert the
    // language is in its list and the attribute covers the three units.
    EXPECT_NE(languages->FindByID(0x000C), hs::kInvalidUID);
    EXPECT_EQ(story_.Overrides(hs::kCharAttrStrandBoss), "111");
}

}  // namespace text_format_data_test
