// The story walker's text: composed and plain walks of fixture stories in the stand-in's
// composition, set in Courier New (10 pt text: a letter advances 6 pt, a line is 12 pt high, a
// 120 pt wide frame holds 20 letters), compared byte for byte with reviewed golden documents.
// ZEL_UPDATE_GOLDEN=1 writes the goldens again.

#include "commonZi/ContentManager/CVyKelXMLGenerator.h"

#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/SerialisedXml.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/IDHyperlink.h"
#include "commonZi/KelDocument.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "host/journal/Faults.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/TextAttrIDs.h"
#include "testing/model/FakeZelInsPointDataAttr.h"
#include "testing/model/FakeZelTagUtils.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace XERCES_CPP_NAMESPACE;

namespace story_walker_test
{

constexpr hs::uint32 kPointSize = 0x1B03;
constexpr hs::uint32 kHyphenate = 0x1B1F;
constexpr hs::uint32 kStartPosition = 0x1B37;
constexpr hs::PMReal kWidth = 120;
constexpr hs::int32 kDocId = 77;
constexpr hs::int32 kEiType = 6;
constexpr hs::int32 kEiId = 100;
// The model plug-in's insertion-point attribute class.
constexpr hs::ClassID kInsPointClass{0xC1A5B};

std::filesystem::path GoldenPath(const std::string& name)
{
    return std::filesystem::path(ZEL_SOURCE_DIR) / "tests/commonZi/ContentManager/data" / (name + ".xml");
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The document serialised by the XML library (UTF-8, no declaration), with a final line end.
std::string Serialize(DOMNode* node)
{
    return SerialisedXml(*node) + "\n";
}

// Compares with the golden document of the name (written anew under ZEL_UPDATE_GOLDEN) and has
// xmllint parse it.
void ExpectGolden(const std::string& name, const std::string& written)
{
    if (std::getenv("ZEL_UPDATE_GOLDEN"))
        std::ofstream(GoldenPath(name), std::ios::binary) << written;
    EXPECT_EQ(written, ReadFile(GoldenPath(name))) << name;
    EXPECT_EQ(std::system(("xmllint --noout '" + GoldenPath(name).string() + "'").c_str()), 0) << name;
}

using MarkList = std::vector<std::pair<std::wstring, std::wstring>>;

// The processing instructions under the element, as (target, data) pairs.
MarkList Marks(const DOMElement* element)
{
    MarkList marks;
    for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::PROCESSING_INSTRUCTION_NODE)
            continue;
        const auto* mark = static_cast<const DOMProcessingInstruction*>(child);
        marks.emplace_back(VyXMLChConv(mark->getTarget()).GetWideText(), VyXMLChConv(mark->getData()).GetWideText());
    }
    return marks;
}

// A document with id kDocId whose stories run through 120 pt wide frames in 10 pt text; the tag
// utilities answer one insertion point (id 42) wherever they are asked.
class StoryWalkerTest : public ::testing::Test
{
public:
    StoryWalkerTest() : text_(doc_), db_(doc_.GetDataBase()), spread_(doc_.GetSpreads().at(0))
    {
        EnsureXercesInitialised();
        KelDocument(doc_.GetDocument()).SetDocumentId(kDocId);
        hs::Host::Get()->GetClasses().Define({kInsPointClass, {}}, 0);
        hs::InstallAddIn(kInsPointClass, IZelInsPointDataAttr::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeZelInsPointDataAttr(boss); });
        insPoint_ = hs::InterfacePtr<IZelInsPointDataAttr>(hs::CreateObject2<IZelInsPointDataAttr>(kInsPointClass));
        static_cast<FakeZelInsPointDataAttr*>(insPoint_.get())->getIdAnswer = 42;
        tagUtils_->queryInsPointAttributeAnswer = insPoint_.get();
        document_ = DOMImplementationRegistry::getDOMImplementation(u"Core")->createDocument(nullptr, u"N", nullptr);
    }
    ~StoryWalkerTest() override
    {
        tagUtils_->queryInsPointAttributeAnswer = nullptr;
        document_->release();
    }

    // A story threaded through frames of the heights, one below the other, in 10 pt text.
    hs::UID Story(const std::string& content, const std::vector<hs::PMReal>& heights, bool hyphenate = false)
    {
        hs::UID story = hs::kInvalidUID;
        hs::PMReal top = 0;
        for (hs::PMReal height : heights) {
            const hs::UID frame = text_.AddTextFrame(spread_, {0, top, kWidth, top + height}, story);
            frames_.push_back(frame);
            if (story == hs::kInvalidUID)
                story = text_.StoryOf(frame);
            top += height + 10;
        }
        text_.Insert(story, 0, content);
        const hs::int32 length = text_.Model(story)->TotalLength();
        text_.ApplyAttribute(story, 0, length, hs::StyleBuilder::Attribute<hs::ITextAttrRealNumber>(kPointSize, 10.0));
        hs::StyleBuilder styles(doc_);
        text_.ApplyAttribute(story, 0, length,
                             hs::StyleBuilder::Attribute<hs::ITextAttrUID>(0x1B2B, styles.FontFamily("Courier New")));
        text_.ApplyAttribute(story, 0, length, hs::StyleBuilder::Attribute<hs::ITextAttrHyphenMode>(kHyphenate, hyphenate ? 1 : 0),
                             hs::kParaAttrStrandBoss);
        return story;
    }
    // The start position of the paragraph [start, start + length) (its return included).
    void StartPosition(hs::UID story, hs::int32 start, hs::int32 length, hs::int32 value)
    {
        text_.ApplyAttribute(story, start, length, hs::StyleBuilder::Attribute<hs::ITextAttrKeepMode>(kStartPosition, value),
                             hs::kParaAttrStrandBoss);
    }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(db_, uid); }
    DOMElement* Root() const { return document_->getDocumentElement(); }

    // The composed walk of [start, end) under the root, serialised.
    std::string Walk(hs::UID story, hs::int32 start, hs::int32 end)
    {
        CVyKelXMLGenerator generator(document_);
        generator.WriteTextRange(Ref(story), hs::RangeData(start, end), Root(), kEiType, kEiId);
        EXPECT_EQ(generator.GetStyleDepth(), 0u);
        return Serialize(document_);
    }

    hs::TestHost host_;
    FakeModelUtils* modelUtils_ = InstallWorkspaceFake<FakeModelUtils>();
    FakeZelTagUtils* tagUtils_ = InstallWorkspaceFake<FakeZelTagUtils>();
    hs::DocBuilder doc_;
    hs::TextBuilder text_;
    hs::IDataBase* db_;
    hs::UID spread_;
    std::vector<hs::UID> frames_;
    hs::InterfacePtr<IZelInsPointDataAttr> insPoint_;
    DOMDocument* document_ = nullptr;
};

TEST_F(StoryWalkerTest, LineEndsHyphenationsAndRangeEnds)
{
    // "para" HYPHEN NEWLINE "graphs": the last line of the range has no NEWLINE.
    const hs::UID hyphenated = Story("aaaa bbbb cccc paragraphs", {36}, true);
    ExpectGolden("Hyphenation", Walk(hyphenated, 0, 25));

    // The range ends two characters into the second line: "ee" and no NEWLINE after it.
    document_->getDocumentElement()->setTextContent(nullptr);
    const hs::UID plain = Story("aaaa bbbb cccc dddd eeee", {36});
    ExpectGolden("RangeEndsMidLine", Walk(plain, 0, 22));
}

TEST_F(StoryWalkerTest, ParagraphReturnsKeepOrMarkTheirBreak)
{
    // "one" ends in a return of break kind 0 (kept in the text); "two" starts on the next page and
    // its return, of kind 2, becomes BREAKPAGE; the second frame gives new frame marks.
    const hs::UID story = Story("one\rtwo\rsix", {36, 36});
    StartPosition(story, 4, 4, 2);
    ExpectGolden("ParagraphReturns", Walk(story, 0, 11));
}

TEST_F(StoryWalkerTest, TwoLinesInOneFrameThenTheThreadsNextFrame)
{
    const hs::UID story = Story("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", {24, 24});
    ExpectGolden("ThreadedFrames", Walk(story, 0, 49));
}

TEST_F(StoryWalkerTest, EveryMarkedCharacterAndACharacterAboveTheBasicPlane)
{
    // The column, page and frame break characters each send the rest to the next frame.
    const std::string text = std::string("a\0\x03\x07\x08\t\n\x18\x19\x1a\x01\xc2\xad", 13) +
                             "b\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200a\u200b"
                             "c\ue00d\ue00f\U0001F600d\ue00be\ue00cf\ue00eg";
    const hs::UID story = Story(text, {36, 36, 36, 36});
    const hs::int32 end = text_.Model(story)->GetPrimaryStoryThreadSpan() - 1;
    ExpectGolden("MarkedCharacters", Walk(story, 0, end));
}

TEST_F(StoryWalkerTest, HyperlinksAndAnchors)
{
    // "see the web page or " / "the named spot now": a URL link over "web page", a link over
    // "named spot" to the bookmarked destination at its own start, and a link over "now" that ends
    // at the range end (no "off").
    const hs::UID story = Story("see the web page or the named spot now", {36});
    const hs::UID web = doc_.AddURLDestination("web", "http://example.com:8080/a");
    doc_.AddHyperlink("web link", doc_.AddTextSource(story, 8, 8), web, false);
    const hs::UID spot = doc_.AddTextDestination("Spot: one", story, 24);
    doc_.AddBookmark("Spot: one", spot);
    doc_.AddHyperlink("spot link", doc_.AddTextSource(story, 24, 10), spot, false);
    const hs::UID last = doc_.AddHyperlink("last link", doc_.AddTextSource(story, 35, 3), web, false);
    ExpectGolden("Hyperlinks", Walk(story, 0, 38));

    CVyKelXMLGenerator generator(document_);
    DOMElement* parent = document_->createElement(u"H");
    IDHyperlink hyperlink(db_, last);
    generator.WriteHyperlinkMark(parent, hyperlink, 2);
    EXPECT_FALSE(parent->hasChildNodes()) << "kinds other than 0 and 1 write nothing";
}

TEST_F(StoryWalkerTest, FootnoteReferenceAndTheMarkerInItsText)
{
    const hs::UID story = Story("see here.", {36});
    const hs::UID note = text_.AddFootnote(story, 3, "Note text", true);
    ExpectGolden("Footnote", Walk(story, 0, 10));

    // The footnote's own text begins with its marker: FOOTNOTE, the pending text flushed first.
    const hs::InterfacePtr<hs::ITextModel> model = text_.Model(story);
    hs::int32 threadStart = 0;
    ASSERT_TRUE(model->GetStoryThreadSpan(note, 0, &threadStart, nullptr));
    CVyKelXMLGenerator generator(document_);
    DOMElement* parent = document_->createElement(u"F");
    std::wstring pending = L"x";
    EXPECT_TRUE(generator.WriteFootnoteMark(pending, model.get(), threadStart, 0x04, parent));
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(Marks(parent), (MarkList{{L"FOOTNOTE", L"fn-77-" + std::to_wstring(note) + L":1"}}));
    EXPECT_FALSE(generator.WriteFootnoteMark(pending, model.get(), 0, 0x04, parent)) << "no footnote at 0";
    EXPECT_FALSE(generator.WriteFootnoteMark(pending, model.get(), 3, 'x', parent)) << "only for 0x04";
}

TEST_F(StoryWalkerTest, InsertionPointMarker)
{
    const hs::UID story = Story("ab\xef\xbb\xbf" "cd", {36});
    insPoint_->AddRef();  // the reference the one query hands over
    ExpectGolden("InsertionPoint", Walk(story, 0, 5));
}

TEST_F(StoryWalkerTest, CellTextIsThePlainWalk)
{
    // A table cell holding "x", a 0x04 that is no footnote, "y", a table-continued character,
    // "z", a paragraph return and "w": no line, frame or footnote marks.
    const hs::UID story = Story("ab", {36});
    const hs::UID table = text_.AddTable(story, 1, 1, 1);
    text_.SetCellText(table, {0, 0}, "x\x04y\x17z\rw");
    const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
    const hs::InterfacePtr<hs::ITableCellThreads> threads(Ref(table), hs::IID_ITABLECELLTHREADS);
    hs::int32 start = 0, length = 0;
    ASSERT_TRUE(threads->GetCellTextRange(model->GetGridID({0, 0}), &start, &length));

    CVyKelXMLGenerator generator(document_);
    const hs::InterfacePtr<hs::ITextModel> text = text_.Model(story);
    generator.WriteCellText(Root(), text.get(), start, length - 1);
    EXPECT_FALSE(Root()->hasChildNodes()) << "no style writer on the stack";
    generator.PushStyle(text.get());
    generator.WriteCellText(Root(), text.get(), start, length - 1);
    generator.PopStyle();
    ExpectGolden("CellText", Serialize(document_));
}

TEST_F(StoryWalkerTest, InlineObjectsAndCellThreadsNameTheirAnchors)
{
    const hs::UID story = Story("ab", {36});
    const hs::UID inlineItem = text_.AddInline(story, 1, {0, 0, 10, 10});
    const hs::UID table = text_.AddTable(story, 3, 1, 1);
    text_.SetCellText(table, {0, 0}, "xy");
    Walk(story, 0, 3);
    const MarkList marks = Marks(Root());
    EXPECT_NE(std::find(marks.begin(), marks.end(), std::make_pair(std::wstring(L"OBJECTREPLACEMENTCHAR"),
                                                                     L"77_" + std::to_wstring(inlineItem))),
              marks.end());
    EXPECT_FALSE(Root()->hasAttribute(u"tableref")) << "the range starts in the primary thread";

    // A range starting in the cell's thread names the table on the parent.
    const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
    const hs::InterfacePtr<hs::ITableCellThreads> threads(Ref(table), hs::IID_ITABLECELLTHREADS);
    hs::int32 start = 0;
    ASSERT_TRUE(threads->GetCellTextRange(model->GetGridID({0, 0}), &start, nullptr));
    Walk(story, start, start + 2);
    EXPECT_EQ(VyXMLChConv(Root()->getAttribute(u"tableref")).GetWideText(), L"77_" + std::to_wstring(table));
}

struct MarkedCharRow {
    char32_t character;
    int breakKind;
    const wchar_t* mark;  // null: the character stays in the text
};

class MarkedCharacterTest : public StoryWalkerTest, public ::testing::WithParamInterface<MarkedCharRow>
{
};

TEST_P(MarkedCharacterTest, MarksFlushThePendingTextOrTheCharacterJoinsIt)
{
    const MarkedCharRow& row = GetParam();
    CVyKelXMLGenerator generator(document_);
    std::wstring pending = L"p";
    generator.WriteSpecialCharacter(pending, row.character, Root(), row.breakKind, nullptr, 0);
    if (row.mark == nullptr) {
        EXPECT_EQ(pending, std::wstring(L"p") + static_cast<wchar_t>(row.character));
        EXPECT_FALSE(Root()->hasChildNodes());
    } else {
        EXPECT_TRUE(pending.empty());
        EXPECT_EQ(Marks(Root()), (MarkList{{row.mark, L""}}));
        EXPECT_EQ(VyXMLChConv(Root()->getTextContent()).GetWideText(), L"p") << "flushed before the mark";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarkedCharacterTest,
    ::testing::Values(MarkedCharRow{0x00, 0, L"TEXTCHARNULL"}, MarkedCharRow{0x03, 0, L"BREAKRUNINSTYLE"},
                      MarkedCharRow{0x07, 0, L"INDENTTOHERE"}, MarkedCharRow{0x08, 0, L"RIGHTALIGNEDTAB"},
                      MarkedCharRow{0x09, 0, nullptr}, MarkedCharRow{0x0A, 0, nullptr}, MarkedCharRow{0x0D, 0, nullptr},
                      MarkedCharRow{0x0D, 1, L"BREAKCOLUMN"}, MarkedCharRow{0x0D, 2, L"BREAKPAGE"},
                      MarkedCharRow{0x0D, 3, L"BREAKFRAME"}, MarkedCharRow{0x0D, 4, L"BREAKFRAME"},
                      MarkedCharRow{0x0D, 5, L"BREAKEVENPAGE"}, MarkedCharRow{0x0D, 6, nullptr},
                      MarkedCharRow{0x18, 0, L"PAGENUMBER"}, MarkedCharRow{0x19, 0, L"SECTIONNAME"},
                      MarkedCharRow{0x1A, 0, L"NONROMANSPECIALGLYPH"}, MarkedCharRow{0x00AD, 0, L"DISCHYPHEN"},
                      MarkedCharRow{0x2001, 0, L"FLURSPACE"}, MarkedCharRow{0x2002, 0, L"ENSPACE"},
                      MarkedCharRow{0x2003, 0, L"EMSPACE"}, MarkedCharRow{0x2004, 0, L"THIRDSPACE"},
                      MarkedCharRow{0x2005, 0, L"QUARTERSPACE"}, MarkedCharRow{0x2006, 0, L"SIXTHSPACE"},
                      MarkedCharRow{0x2007, 0, L"FIGURESPACE"}, MarkedCharRow{0x2008, 0, L"PUNCTUATIONSPACE"},
                      MarkedCharRow{0x2009, 0, L"THINSPACE"}, MarkedCharRow{0x200A, 0, L"HAIRSPACE"},
                      MarkedCharRow{0x200B, 0, L"BREAKSPACE"}, MarkedCharRow{0xE00B, 0, L"BREAKCOLUMN"},
                      MarkedCharRow{0xE00C, 0, L"BREAKPAGE"}, MarkedCharRow{0xE00D, 0, L"BREAKFRAME"},
                      MarkedCharRow{0xE00E, 0, L"BREAKFRAME"}, MarkedCharRow{0xE00F, 0, L"BREAKEVENPAGE"},
                      MarkedCharRow{0x01, 0, L"UNKNOWNCHAR"}, MarkedCharRow{0x16, 0, L"UNKNOWNCHAR"},
                      MarkedCharRow{0x1F, 0, L"UNKNOWNCHAR"}, MarkedCharRow{0xFEFF, 0, L"UNKNOWNCHAR"},
                      MarkedCharRow{0x20, 0, nullptr}, MarkedCharRow{0x2000, 0, nullptr}, MarkedCharRow{0x200C, 0, nullptr},
                      MarkedCharRow{0xE00A, 0, nullptr}, MarkedCharRow{0xE010, 0, nullptr}, MarkedCharRow{0xFFFD, 0, nullptr},
                      MarkedCharRow{0x1F600, 0, nullptr}));

TEST(StoryWalkerCharacters, MarkedCharactersAreTheControlsAndTheListedCodes)
{
    for (char32_t c = 0; c < 0x20; ++c)
        EXPECT_TRUE(CVyKelXMLGenerator::IsSpecialCharacter(c)) << static_cast<int>(c);
    for (char32_t c : {0x00ADu, 0x2001u, 0x200Bu, 0xE00Bu, 0xE00Fu, 0xFEFFu, 0xFFFCu})
        EXPECT_TRUE(CVyKelXMLGenerator::IsSpecialCharacter(c)) << static_cast<int>(c);
    for (char32_t c : {0x20u, 0x00ACu, 0x00AEu, 0x2000u, 0x200Cu, 0xE00Au, 0xE010u, 0xFEFEu, 0xFFFDu, 0x1F600u})
        EXPECT_FALSE(CVyKelXMLGenerator::IsSpecialCharacter(c)) << static_cast<int>(c);
}

struct FailureCase {
    const char* name;
    // The story's interface the host hides (0: none).
    hs::PMIID hidden;
    // The thread's second text frame is taken out of its graphic frame.
    bool detachSecondFrame;
    // The text written and the frames entered.
    const wchar_t* text;
    std::size_t textInBoxes;
};

class StoryWalkerFailureTest : public StoryWalkerTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(StoryWalkerFailureTest, WritesUpToTheFailureAndKeepsTheStyleStack)
{
    const FailureCase& c = GetParam();
    const hs::UID story = Story("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", {24, 24});
    if (c.hidden.IsValid())
        host_->GetFaults().HideInterface(hs::kTextStoryBoss, c.hidden);
    if (c.detachSecondFrame)
        hs::InterfacePtr<hs::IHierarchy>(Ref(text_.TextFrameOf(frames_[1])), hs::IID_IHIERARCHY)->Remove();
    CVyKelXMLGenerator generator(document_);
    generator.PushStyle(text_.Model(story).get());
    generator.WriteTextRange(Ref(story), hs::RangeData(0, 49), Root(), kEiType, kEiId);
    EXPECT_EQ(generator.GetStyleDepth(), 1u) << "back to its size";
    EXPECT_EQ(VyXMLChConv(Root()->getTextContent()).GetWideText(), c.text);
    const MarkList marks = Marks(Root());
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(marks.begin(), marks.end(),
                                                     [](const auto& mark) { return mark.first == L"TEXTINBOX"; })),
              c.textInBoxes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoryWalkerFailureTest,
    ::testing::Values(FailureCase{"NoScanner", hs::IID_ITEXTSCANNER, false, L"", 0},
                      FailureCase{"NoComposerForDamagedFrames", hs::IID_IFRAMELISTCOMPOSER, false, L"", 0},
                      FailureCase{"NoLineStrand", hs::IID_ICOMPOSEDLINESTRAND, false, L"", 0},
                      // A text frame taken out of its graphic frame gets no lines: the text it
                      // held is overset, written plain after the first frame's lines, not lost.
                      FailureCase{"SecondFrameWithoutParent", hs::PMIID(), true,
                                  L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryWalkerTest, OwnDocumentSkeletonAndTheCallersDocument)
{
    {
        CVyKelXMLGenerator own;
        ASSERT_NE(own.GetDocument(), nullptr);
        EXPECT_TRUE(own.OwnsDocument());
        EXPECT_EQ(Serialize(own.GetDocument()),
                  "<MarlixDoc version=\"1\"><CONTENT/><LAYOUT/><INTERACTIVE/><ENTITY/></MarlixDoc>\n");
        own.CreateDocument(L"Other");
        EXPECT_EQ(Serialize(own.GetDocument()), "<Other version=\"1\"><CONTENT/><LAYOUT/><INTERACTIVE/><ENTITY/></Other>\n");
    }
    {
        CVyKelXMLGenerator borrowed(document_);
        EXPECT_FALSE(borrowed.OwnsDocument());
        EXPECT_EQ(borrowed.GetDocument(), document_);
        EXPECT_EQ(borrowed.CurrentStyle(), nullptr);
    }
    Root()->appendChild(document_->createElement(u"kept"));
    EXPECT_EQ(Serialize(document_), "<N><kept/></N>\n");
}

TEST_F(StoryWalkerTest, QueryModelUtilsHandsOutTheSessionsUtilities)
{
    const int before = CountReferences(modelUtils_);
    IZelModelUtils* utils = QueryModelUtils();
    EXPECT_EQ(utils, static_cast<IZelModelUtils*>(modelUtils_));
    EXPECT_EQ(CountReferences(modelUtils_), before + 1);
    utils->Release();
    EXPECT_EQ(CountReferences(modelUtils_), before);
}

}  // namespace story_walker_test
