/*
 * Exercises the VyTextStyle bundle, whose containers write formatting as key and value
 * instructions and apply such instructions back to a document. On the writing side, a text
 * position goes through the paragraph, character and custom PI containers, which leave out what
 * they have already written until a reset. On the applying side, TakeFromText leaves a value
 * pending in the container that knows its key, and a later Apply call turns it into a style, a
 * list entry or a table change. Tables and cells are written in full and closed by an end mark.
 */
#include "commonZi/TextAttributes/TextStyleStory.h"
#include "commonZi/TextAttributes/VyAttributes.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "common/VyLogger.h"
#include "common/VyXMLChConv.h"
#include "common/ScopedTempFolder.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/TextAttributes/VyFontUsed.h"
#include "host/documents/IDocument.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeinfo>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace hs;
using namespace XERCES_CPP_NAMESPACE;

namespace text_style_test
{

using text_style_story::Instructions;

// Keeps list order and repeated keys, so both PRULE entries show up. The style name attribute is
// not part of GetAttributes and does not appear.
std::vector<std::wstring> KeysOf(const VyStyle& style)
{
    std::vector<std::wstring> keys;
    for (const auto& attribute : style.GetAttributes())
        keys.push_back(VyStyle::KeyOf(*attribute));
    return keys;
}

// A document with paragraph styles "Body" and "Head" (left indent 12), character style "Strong" and
// a story of three paragraphs: two in Body, the third in Head; "One" and "Five" are Strong, "four"
// is 14 points.
class VyTextStyleTest : public ::testing::Test {
protected:
    VyTextStyleTest() : styles_(doc_), text_(doc_)
    {
        // Each \r counts as a character of its paragraph: the paragraphs start at 0, 8 and 19 and
        // are 8, 11 and 5 long. The calls below take a start and a length, so 0 and 19 cover the
        // first two paragraphs, and "four" starts at 8 + 6 = 14.
        story_ = text_.AddStory("One two\rThree four\rFive\r");
        body_ = styles_.AddStyle(false, kInvalidUID, "Body");
        head_ = styles_.AddStyle(false, kInvalidUID, "Head");
        strong_ = styles_.AddStyle(true, kInvalidUID, "Strong");
        styles_.SetAttribute(head_, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 12).get());
        text_.ApplyStyle(story_, 0, 19, body_);
        text_.ApplyStyle(story_, 19, 5, head_);
        text_.ApplyStyle(story_, 0, 3, strong_, kCharAttrStrandBoss);
        text_.ApplyStyle(story_, 19, 4, strong_, kCharAttrStrandBoss);
        // Set directly on the run, not through a style, so the size changes at 14 while the
        // paragraph and character style names stay as they are.
        text_.ApplyAttribute(story_, 14, 4, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 14).get(), kCharAttrStrandBoss);
        document_ = InterfacePtr<IDocument>(doc_.GetDocument(), IID_IDOCUMENT);
    }
    InterfacePtr<IPMUnknown> Source() const { return InterfacePtr<IPMUnknown>(UIDRef(doc_.GetDataBase(), story_), IID_ITEXTMODEL); }

    // Members are built in this order and destroyed in reverse: the host comes before the
    // document, and the document before the two builders that are constructed from it.
    TestHost host_;
    DocBuilder doc_;
    StyleBuilder styles_;
    TextBuilder text_;
    UID story_ = kInvalidUID, body_ = kInvalidUID, head_ = kInvalidUID, strong_ = kInvalidUID;
    InterfacePtr<IDocument> document_;
};


// The keys written at the position through the bundle, paragraph then character then custom PI.
Instructions WriteAt(VyTextStyle& style, int32 position, bool paragraphStart)
{
    InstructionCollector sink;
    // The paragraph step has to come before the character step. A changed paragraph style resets
    // the character container, and only a character write that follows can repeat the name and
    // values in the same result.
    if (paragraphStart)
        style.WriteParagraph(position, sink.Document(), sink.Parent());
    style.WriteCharacter(position, sink.Document(), sink.Parent());
    style.WriteCustomPI(position, sink.Document(), sink.Parent());
    return sink.Take();
}

// Drops the values but keeps order and repeats, for comparing which instructions were written when
// their values may differ.
std::vector<std::wstring> Keys(const Instructions& instructions)
{
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : instructions)
        keys.push_back(key);
    return keys;
}

std::wstring ValueOf(const Instructions& instructions, const std::wstring& key)
{
    // The first match wins when a key occurs more than once. The marker returned at the end tells
    // an instruction that was not written from one written with an empty value.
    for (const auto& [k, value] : instructions)
        if (k == key)
            return value;
    return L"<none>";
}

TEST(VyStyleContainersTest, ListsHoldTheirAttributesInWritingOrder)
{
    TestHost host;
    VyTextStyle style;
    // The order here is the order of writing, and other checks count on it: the two PRULE entries
    // sit at indexes 11 and 12, PLINDENT at 1, and CFONTSIZE at 2 in the character list.
    const std::vector<std::wstring> paragraph = {L"PALIGN", L"PLINDENT", L"PRINDENT", L"PFLINDENT", L"PLLINDENT", L"PSAFTER",
        L"PSBEFORE", L"PDCCHARS", L"PDCLINES", L"PALIGNBLINE", L"PALIGNOFL", L"PRULE", L"PRULE", L"PKOPTIONS", L"PTABS",
        L"PBLINE", L"PHYPHEN", L"PJUSTIFY", L"PBN", L"SPANCOL", L"PBorderColor", L"PBorderStroke"};
    const std::vector<std::wstring> character = {L"CFONTFACE", L"CFONTSTYLE", L"CFONTSIZE", L"CLEADING", L"CBLSHIFT",
        L"CSCRIPT", L"CCAP", L"CLIGATURE", L"CNOBREAK", L"CCOLOR", L"CLANGUAGE", L"CTRACKING", L"CKERNING", L"CHSCALE",
        L"CVSCALE", L"CUNDERLINE", L"CSTRIKETHROUGH", L"COTFEATURES"};
    EXPECT_EQ(KeysOf(style.GetParagraph()), paragraph);
    EXPECT_EQ(KeysOf(style.GetCharacter()), character);
    EXPECT_TRUE(style.GetCustomPI().GetAttributes().empty());

    // The style names stand outside the lists and are found first.
    EXPECT_EQ(style.GetParagraph().FindAttribute(L"PSTYLENAME"), &style.GetParagraph().GetStyleNameAttribute());
    EXPECT_EQ(style.GetCharacter().FindAttribute(L"CSTYLENAME"), &style.GetCharacter().GetStyleNameAttribute());
    EXPECT_EQ(style.GetCustomPI().FindAttribute(L"CPI"), &style.GetCustomPI().GetStyleNameAttribute());
    // Two entries share this key; the lookup by key alone returns the first of them.
    EXPECT_EQ(style.GetParagraph().FindAttribute(L"PRULE"), style.GetParagraph().GetAttributes()[11].get());
    EXPECT_EQ(style.GetParagraph().FindAttribute(L""), nullptr);
    // Keys match by exact case, so the lower-case spelling finds nothing.
    EXPECT_EQ(style.GetCharacter().FindAttribute(L"cfontsize"), nullptr);
    for (const auto& attribute : style.GetCharacter().GetAttributes())
        EXPECT_EQ(attribute->GetOwner(), &style.GetCharacter());
}

TEST_F(VyTextStyleTest, WritesChangesAlongAStoryAndEverythingAfterAStyleChange)
{
    VyTextStyle style(document_.get());
    style.SetSource(Source());

    // Nothing has been written yet, so this call gives the full set of instructions. It is the
    // baseline from which the later expectations are derived.
    const Instructions first = WriteAt(style, 0, true);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), (std::pair<std::wstring, std::wstring>{L"PSTYLENAME", L"Body"}));
    EXPECT_EQ(ValueOf(first, L"CSTYLENAME"), L"Strong");
    EXPECT_EQ(first.back(), (std::pair<std::wstring, std::wstring>{L"CPI", L"off"}));

    // A run and a paragraph with the formatting already written write nothing.
    EXPECT_EQ(WriteAt(style, 3, false), Instructions{});
    // Position 8 starts the second paragraph, which is in Body like the first, so not even
    // PSTYLENAME is repeated.
    EXPECT_EQ(WriteAt(style, 8, true), Instructions{});
    // A bare run change gives only its key.
    EXPECT_EQ(WriteAt(style, 14, false), (Instructions{{L"CFONTSIZE", L"14"}}));

    // A paragraph style change repeats every non-empty paragraph value and, through the reset of
    // the character container, the character style name and values although "Strong" is unchanged.
    const Instructions changed = WriteAt(style, 19, true);
    std::vector<std::wstring> expected = Keys(first);
    // CPI drops out because its "off" was already written and a paragraph style change does not
    // reset the custom PI container. The two other keys are not expected at 19 either, not even
    // after the full reset below. The remaining keys keep their order, so the comparison also
    // checks the sequence.
    std::erase_if(expected, [](const std::wstring& key) { return key == L"CBOLD" || key == L"CITALIC" || key == L"CPI"; });
    EXPECT_EQ(Keys(changed), expected);
    EXPECT_EQ(ValueOf(changed, L"PSTYLENAME"), L"Head");
    EXPECT_EQ(ValueOf(changed, L"PLINDENT"), L"12");
    EXPECT_EQ(ValueOf(changed, L"CSTYLENAME"), L"Strong");
    // The 14 points of "four" end with that run; the third paragraph is back at 12.
    EXPECT_EQ(ValueOf(changed, L"CFONTSIZE"), L"12");

    // After a reset everything writes again.
    style.Reset();
    std::vector<std::wstring> again = Keys(changed);
    // Reset covers the custom PI container as well, so CPI returns, and at the end because WriteAt
    // runs that step last.
    again.push_back(L"CPI");
    EXPECT_EQ(Keys(WriteAt(style, 19, true)), again);

    // The paragraph container tells whether the style name wrote; the character container does not.
    style.Reset();
    InstructionCollector sink;
    // The containers are called directly here and only their return values count. Positions 0 and
    // 8 are both in Body, so the second call has no new style name to write and returns false.
    EXPECT_TRUE(style.GetParagraph().Write(0, sink.Document(), sink.Parent()));
    EXPECT_FALSE(style.GetParagraph().Write(8, sink.Document(), sink.Parent()));
    EXPECT_TRUE(style.GetCharacter().Write(3, sink.Document(), sink.Parent()));
    // The same position again still returns true, so this result cannot be used to detect a change
    // of character style.
    EXPECT_TRUE(style.GetCharacter().Write(3, sink.Document(), sink.Parent()));
}

// Feeds one key at a time to a fresh bundle and then looks at each attribute of the five
// containers: exactly the expected one may be pending. A key taken by two attributes, or by the
// wrong one, therefore fails even if TakeFromText returned the right result.
TEST(VyStyleContainersTest, EachKeyIsTakenByItsContainerAlone)
{
    TestHost host;
    struct Row {
        std::wstring key, value;
        int container;  // 0 paragraph, 1 character, 2 custom PI, 3 table, 4 cell, -1 none
        int index;      // list index of the taker, -1 for the style name
    };
    // The two PRULE rows share a key and are told apart by their value: "above:off" goes to index
    // 11 and "below:off" to index 12. The last two rows expect no taker, the second of them
    // because of its lower-case spelling.
    const Row rows[] = {
        {L"PSTYLENAME", L"Body", 0, -1},   {L"PLINDENT", L"4", 0, 1},       {L"PRULE", L"above:off", 0, 11},
        {L"PRULE", L"below:off", 0, 12},   {L"CSTYLENAME", L"Strong", 1, -1}, {L"CFONTSIZE", L"9", 1, 2},
        {L"CPI", L"on:4", 2, -1},          {L"TEINSET", L"1:2:3:4", 4, 2},
        {L"THF", L"1:0:2:1:0:1:0:0", 3, 0}, {L"TRDIMENSIONS", L"0:1:2:3:4", 3, 7},   {L"NOSUCHKEY", L"1", -1, 0},
        {L"pstylename", L"Body", -1, 0},
    };
    for (const Row& row : rows) {
        // A new bundle for each row, since a value left pending by an earlier row would count as a
        // second taker.
        VyTextStyle style;
        EXPECT_EQ(style.TakeFromText(row.key, row.value), row.container >= 0) << row.key;
        // The order must follow the container numbers in Row, because the loop index is compared
        // with them.
        const VyStyle* containers[] = {&style.GetParagraph(), &style.GetCharacter(), &style.GetCustomPI(), &style.GetTable(),
                                       &style.GetCell()};
        for (int c = 0; c < 5; ++c) {
            std::vector<const VyAttributes*> attributes;
            // Containers with a style name put it in front of their list, so that it is checked
            // like the other attributes. Those without one, here the table and cell rows, start
            // directly with the list.
            if (const auto* named = dynamic_cast<const VyNamedStyle*>(containers[c]))
                attributes.push_back(&named->GetStyleNameAttribute());
            for (const auto& attribute : containers[c]->GetAttributes())
                attributes.push_back(attribute.get());
            for (std::size_t i = 0; i < attributes.size(); ++i) {
                const bool named = dynamic_cast<const VyNamedStyle*>(containers[c]) != nullptr;
                // Undoes the shift made by the style name in front. For PSTYLENAME i = 0 gives -1,
                // and for the first PRULE i = 12 gives 11; TEINSET in the cell container has no
                // shift, so i = 2 stays 2.
                const int index = named ? static_cast<int>(i) - 1 : static_cast<int>(i);
                const bool taker = c == row.container && index == row.index;
                EXPECT_EQ(attributes[i]->IsPending(), taker) << row.key << " container " << c << " index " << index;
                if (taker) {
                    EXPECT_EQ(attributes[i]->GetValue(), row.value);
                }
            }
        }
    }
}

TEST(VyStyleContainersTest, FontLookupAndDecimalText)
{
    TestHost host;
    VyTextStyle style;
    EXPECT_EQ(style.GetCharacter().LookupFont(PMString("Futura"), PMString("Bold")).GetWString(), L"");
    style.AddFontUsed(L"Futura", L"Bold", L"Arial Bold");
    // A second entry for the same family and style does not replace the first: the lookup below
    // still gives "Arial Bold".
    style.AddFontUsed(L"Futura", L"Bold", L"Verdana Bold");
    style.AddFontUsed(L"Futura", L"Light", L"Arial");
    EXPECT_EQ(style.GetCharacter().LookupFont(PMString("Futura"), PMString("Bold")).GetWString(), L"Arial Bold");
    EXPECT_EQ(style.GetCharacter().LookupFont(PMString("Futura"), PMString("Light")).GetWString(), L"Arial");
    // Family and style must both match, with exact case. A pair without an entry gives empty text
    // and not some other style of the same family.
    EXPECT_EQ(style.GetCharacter().LookupFont(PMString("futura"), PMString("Bold")).GetWString(), L"");
    EXPECT_EQ(style.GetCharacter().LookupFont(PMString("Futura"), PMString("Italic")).GetWString(), L"");

    EXPECT_EQ(UIntToText(0, "C"), L"0");
    // The largest 32-bit unsigned value must come out whole, neither as a negative number nor with
    // grouping marks.
    EXPECT_EQ(UIntToText(4294967295u, "C"), L"4294967295");
    // A locale name that cannot be resolved surfaces as std::bad_cast, not as text in some default
    // format.
    EXPECT_THROW(UIntToText(1, "no-such-locale"), std::bad_cast);
}

// The named-style step looks the style up in the bundle's own document, also when another
// document with same-named styles is in front.
// The front document has styles of the same names under other UIDs: a style is looked up in the
// document that holds the text, whatever the front document or the container's context.
TEST(VyStyleContainersTest, NamedStylesComeFromTheDocumentOfTheText)
{
    TestHost host;
    DocBuilder front;
    StyleBuilder frontStyles(front);
    // Body and Caption come before Head so that this Head gets another UID than the one in the
    // target document. With equal UIDs a lookup in the wrong document would go unnoticed, which is
    // why an assertion further down checks the difference. Caption exists only in this document.
    frontStyles.AddStyle(false, kInvalidUID, "Body");
    frontStyles.AddStyle(false, kInvalidUID, "Caption");
    const UID frontHead = frontStyles.AddStyle(false, kInvalidUID, "Head");
    frontStyles.AddStyle(true, kInvalidUID, "Strong");
    DocBuilder target;
    StyleBuilder styles(target);
    TextBuilder text(target);
    const UID story = text.AddStory("One two\rThree\r");
    const UID head = styles.AddStyle(false, kInvalidUID, "Head");
    const UID strong = styles.AddStyle(true, kInvalidUID, "Strong");
    SetFrontDocument(front.GetDocument());
    const InterfacePtr<IDocument> document(target.GetDocument(), IID_IDOCUMENT);
    const InterfacePtr<ITextModel> model(UIDRef(target.GetDataBase(), story), IID_ITEXTMODEL);
    // Fetches the strand anew on each call, so it reports the style as it is after the latest
    // Apply call.
    const auto styleAt = [&](ClassID strand, int32 position) {
        const InterfacePtr<IAttributeStrand> attributes(static_cast<IAttributeStrand*>(model->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
        return attributes->GetStyleUID(position);
    };
    // No style has been applied yet, so both paragraphs have the same one, and the value read at 8
    // also serves as the expected value at 0.
    const UID paragraphBefore = styleAt(kParaAttrStrandBoss, 8);
    const UID characterBefore = styleAt(kCharAttrStrandBoss, 0);

    // Without a source there is no text command interface: nothing changes.
    VyTextStyle unsourced(document.get());
    // Taking a value needs no source; only applying it does. The assertion makes sure that a style
    // name is really pending when nothing changes.
    ASSERT_TRUE(unsourced.TakeFromText(L"PSTYLENAME", L"Head"));
    unsourced.ApplyParagraphStyle(0, 8);
    EXPECT_EQ(styleAt(kParaAttrStrandBoss, 0), paragraphBefore);

    VyTextStyle style(document.get());
    style.SetSource(InterfacePtr<IPMUnknown>(model.get(), IID_ITEXTMODEL));
    // Nothing pending: nothing changes and no attribute enters a list.
    style.ApplyParagraphStyle(0, 8);
    style.ApplyCharacterStyle(0, 3);
    EXPECT_EQ(styleAt(kParaAttrStrandBoss, 0), paragraphBefore);
    EXPECT_EQ(styleAt(kCharAttrStrandBoss, 0), characterBefore);
    auto list = std::make_shared<AttributeBossList>();
    // Having nothing to apply counts as success: both calls return true and leave the list empty.
    EXPECT_TRUE(style.ApplyParagraphAttributes(list));
    EXPECT_TRUE(style.ApplyCharacterAttributes(list));
    EXPECT_TRUE(list->IsEmpty());

    ASSERT_TRUE(style.TakeFromText(L"PSTYLENAME", L"Head"));
    ASSERT_TRUE(style.TakeFromText(L"CSTYLENAME", L"Strong"));
    ASSERT_TRUE(style.TakeFromText(L"CPI", L"on:4"));
    style.ApplyParagraphStyle(0, 8);
    style.ApplyCharacterStyle(0, 3);
    // Runs after the character style on the same range, so the check at 0 below also shows that
    // the custom PI step leaves "Strong" in place.
    style.ApplyCustomPIStyle(0, 3);
    // Each pair of checks covers the inside of a range and the first position behind it: 0 to 7
    // becomes Head while 8 keeps its style, and 0 to 2 becomes Strong while 3 keeps its own.
    EXPECT_EQ(styleAt(kParaAttrStrandBoss, 0), head);
    EXPECT_EQ(styleAt(kParaAttrStrandBoss, 8), paragraphBefore);
    EXPECT_EQ(styleAt(kCharAttrStrandBoss, 0), strong);
    EXPECT_EQ(styleAt(kCharAttrStrandBoss, 3), characterBefore);

    // A name the document does not have leaves the text as it is, even when the front one has it.
    style.Reset();
    ASSERT_TRUE(style.TakeFromText(L"PSTYLENAME", L"Caption"));
    // The second paragraph, 8 to 13, has not been restyled so far, so a name resolved through the
    // front document would show up as a change here.
    style.ApplyParagraphStyle(8, 6);
    EXPECT_EQ(styleAt(kParaAttrStrandBoss, 8), paragraphBefore);

    // A container without a context (the session's current document stands for it elsewhere).
    ASSERT_NE(frontHead, head) << "the fixture needs a front style whose UID differs";
    VyTextStyle contextless(nullptr);
    contextless.SetSource(InterfacePtr<IPMUnknown>(model.get(), IID_ITEXTMODEL));
    ASSERT_TRUE(contextless.TakeFromText(L"PSTYLENAME", L"Head"));
    contextless.ApplyParagraphStyle(8, 6);
    // Without a document the lookup goes through the source text, so the result is the target's
    // Head and not the front document's.
    EXPECT_EQ(styleAt(kParaAttrStrandBoss, 8), head);
}

// The log lines the test writes, in a temporary folder.
class LoggedTextStyleTest : public VyTextStyleTest {
protected:
    LoggedTextStyleTest()
    {
        // The logger is reached through a shared instance, so it has to be pointed at this test's
        // own folder before the test body causes any lines to be written.
        VyLogger::GetInstance().SetFolder(folder_.Path());
        VyLogger::GetInstance().SetName("textstyle");
        VyLogger::GetInstance().SetLevel(0);
    }
    // Cuts off whatever the logger puts before "Text attribute", so expectations hold only the
    // message. Lines keep their order within one file, but directory_iterator visits files in no
    // fixed order, so an exact list comparison relies on the messages being in a single file.
    std::vector<std::string> WarnLines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                if (line.find("Text attribute") != std::string::npos)
                    lines.push_back(line.substr(line.find("Text attribute")));
        }
        return lines;
    }

    ScopedTempFolder folder_;
};

// Checks that one bad value costs only itself: it is logged and skipped, while the values beside
// it in the same container still apply and no exception reaches the caller.
TEST_F(LoggedTextStyleTest, MalformedValuesAreLoggedAndLeftOutWhileTheOthersApply)
{
    const UID table = text_.AddTable(story_, 19, 1, 2);
    const InterfacePtr<ITableModel> model(UIDRef(doc_.GetDataBase(), table), IID_ITABLEMODEL);
    VyTextStyle style(document_.get());
    // Three values are well formed: PLINDENT, CLEADING and TEFBASELINE. The other four have a
    // letter where a number belongs; "12pt" shows that leading digits are not enough, the whole
    // text must be a number.
    const Instructions range = {{L"PLINDENT", L"5"},         {L"PHYPHEN", L"1:5:x:2:3:36:1:1:1"}, {L"CFONTSIZE", L"12pt"},
                                {L"CLEADING", L"14"},        {L"TEINSET", L"3:3:x:3"},            {L"TEFBASELINE", L"1:4.5"},
                                {L"TRDIMENSIONS", L"0:a:1:2:3"}};
    // Malformed values are accepted here, because taking a value only matches its key. The number
    // is parsed when the value is applied.
    for (const auto& [key, value] : range)
        ASSERT_TRUE(style.TakeFromText(key, value)) << key;

    auto paragraph = std::make_shared<AttributeBossList>();
    auto character = std::make_shared<AttributeBossList>();
    EXPECT_NO_THROW(style.ApplyParagraphAttributes(paragraph));
    EXPECT_NO_THROW(style.ApplyCharacterAttributes(character));
    EXPECT_NO_THROW(style.ApplyCellAttributes(model, 0, 0));
    EXPECT_NO_THROW(style.ApplyTableAttributes(model));
    // One entry in each list: the left indent without PHYPHEN, and the leading without CFONTSIZE.
    EXPECT_EQ(paragraph->CountBosses(), 1);
    EXPECT_TRUE(paragraph->ContainsAttribute(ClassID{0x1B16}));
    EXPECT_EQ(character->CountBosses(), 1);
    EXPECT_TRUE(character->ContainsAttribute(ClassID{0x1B1B}));
    // The messages follow the order of the four Apply calls: paragraph, character, cell, table.
    // Each ends in the exception's what() text, which the standard leaves to the library;
    // libstdc++ and libc++ both give "std::bad_cast".
    EXPECT_EQ(WarnLines(), (std::vector<std::string>{"Text attribute PHYPHEN=1:5:x:2:3:36:1:1:1 not applied: std::bad_cast",
                                                     "Text attribute CFONTSIZE=12pt not applied: std::bad_cast",
                                                     "Text attribute TEINSET=3:3:x:3 not applied: std::bad_cast",
                                                     "Text attribute TRDIMENSIONS=0:a:1:2:3 not applied: std::bad_cast"}));

    // The cell kept its insets and took the first baseline.
    VyTextStyle reader(document_.get());
    InstructionCollector sink;
    reader.WriteCell(model, GridAddress{0, 0}, sink.Document(), sink.Parent());
    const Instructions cell = sink.Take();
    // Cell (0, 1) took no values, so it shows the insets that cell (0, 0) had before. Equal insets
    // mean that the malformed TEINSET was dropped as a whole, not applied up to the "x".
    VyTextStyle plain(document_.get());
    InstructionCollector other;
    plain.WriteCell(model, GridAddress{0, 1}, other.Document(), other.Parent());
    EXPECT_EQ(ValueOf(cell, L"TEINSET"), ValueOf(other.Take(), L"TEINSET"));
    EXPECT_EQ(ValueOf(cell, L"TEFBASELINE"), L"1:4.5");
}

TEST_F(VyTextStyleTest, EveryTableWritesItsFullFormattingFollowedByTheEndMark)
{
    const UID table = text_.AddTable(story_, 19, 3, 2);
    const InterfacePtr<ITableModel> model(UIDRef(doc_.GetDataBase(), table), IID_ITABLEMODEL);
    VyTextStyle style(document_.get());
    InstructionCollector first;
    style.WriteTable(model, first.Document(), first.Parent());
    InstructionCollector second;
    // The same table through the same bundle again. Unlike paragraph and character values, table
    // formatting is not held back as already written, so the second result must equal the first.
    style.WriteTable(model, second.Document(), second.Parent());
    const Instructions written = first.Take();
    // At least one formatting instruction besides the end mark; stopping here also keeps front()
    // and back() from being called on an empty list.
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.front().first, L"THF");
    EXPECT_EQ(written.back(), (std::pair<std::wstring, std::wstring>{L"TATTR", L"off:table"}));
    EXPECT_EQ(std::count(written.begin(), written.end(), std::pair<std::wstring, std::wstring>{L"TATTR", L"off:table"}), 1);
    EXPECT_EQ(second.Take(), written);

    // A table that reports no formatting still gets its end mark.
    InstructionCollector bare;
    // A null model stands for a table without formatting. The call must not fail on it and must
    // still write the mark that closes the table.
    style.WriteTable(InterfacePtr<ITableModel>(), bare.Document(), bare.Parent());
    EXPECT_EQ(bare.Take(), (Instructions{{L"TATTR", L"off:table"}}));
    InstructionCollector bareCell;
    style.WriteCell(InterfacePtr<ITableModel>(), GridAddress{0, 0}, bareCell.Document(), bareCell.Parent());
    EXPECT_EQ(bareCell.Take(), (Instructions{{L"TATTR", L"off:cell"}}));
}

TEST_F(VyTextStyleTest, EveryCellWritesItsFullFormattingFollowedByTheEndMark)
{
    const UID table = text_.AddTable(story_, 19, 1, 2);
    const InterfacePtr<ITableModel> model(UIDRef(doc_.GetDataBase(), table), IID_ITABLEMODEL);
    VyTextStyle style(document_.get());
    InstructionCollector first;
    style.WriteCell(model, GridAddress{0, 0}, first.Document(), first.Parent());
    InstructionCollector second;
    // The neighbouring cell has the same formatting, yet nothing may be left out because the first
    // cell already wrote it: each cell's instructions have to be complete on their own.
    style.WriteCell(model, GridAddress{0, 1}, second.Document(), second.Parent());
    const Instructions written = first.Take();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.back(), (std::pair<std::wstring, std::wstring>{L"TATTR", L"off:cell"}));
    EXPECT_EQ(written.front().first, L"TEPROPERTY");
    EXPECT_EQ(second.Take(), written);
}
}  // namespace text_style_test
