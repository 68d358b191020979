// Placing content nodes from the content palette on a stand-in document: text and frame
// placement, and the frames that join the EI with the target, in one table of scenarios.

#include "ui/panels/ZelContentPalette.h"

#include "ContentViewFixture.h"
#include "FakeModelUtils.h"
#include "PaletteItemSuite.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "WorkspaceFake.h"
#include "common/VyXMLChConv.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagCajaInfo.h"
#include "commonZi/ZiPageItem.h"
#include "host/framework/CPMUnknown.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeVyKelDataTagTextAttr.h"
#include "testing/model/FakeZelTagUtils.h"
#include "testing/ui/ScriptedModalService.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives PlaceNode and PlaceNodeContent on a built document and checks return value, dialogs,
// suite calls and the EI stored on the frames. Two recording suites sit on the active selection:
// one for selected frames, one for selected text, and the test sets both the suite's fields and
// the host's selection so that they agree. The scenario table feeds one parameterised test, while
// separate tests cover table cells, replaced text and a refused preview name. The suites record
// calls without changing the document, so joined frames are read from the page items instead.
constexpr hs::ClassID kPlacementTagClass{0xC1A09};

// A text-selection suite over the frame of the selected text.
class PlacementTextSuite final : public hs::CPMUnknown<IVyKelTextSuite>
{
public:
    explicit PlacementTextSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // The result reads backwards: kSuccess means the selection has no tags, kFailure that it has
    // some.
    hs::ErrorCode SelectionHasTags() const override { return tagged ? hs::kFailure : hs::kSuccess; }
    hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr*) override
    {
        calls.push_back("ApplyTag");
        return hs::kSuccess;
    }
    hs::ErrorCode GetSelectionTagInfo(KelTagInfo&) override { return hs::kSuccess; }
    hs::ErrorCode CheckSelectionTagRuns() override { return hs::kSuccess; }
    hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                          KelXMLContent*) override
    {
        // Recorded without placing anything; the scenarios compare the order of the calls, here
        // content before tag.
        calls.push_back("PlaceContent");
        return hs::kSuccess;
    }
    // Backwards as well: kFailure reports a caret, kSuccess a range.
    hs::ErrorCode IsCaret() override { return caret ? hs::kFailure : hs::kSuccess; }
    hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) override
    {
        // Hands out one frame even when the story runs through several, so a whole thread can join
        // just if the palette finds the other frames itself.
        frames = frame;
        return hs::kSuccess;
    }
    hs::bool16 HasTextSelection() const override { return active ? 1 : 0; }
    hs::ErrorCode InsertTextAtSelection(hs::WideString, KelTextFormatData&, bool) override { return hs::kSuccess; }
    hs::bool16 CheckCaretState() const override { return 0; }
    hs::ErrorCode InsertInsertionPointAtSelection(hs::int32) override { return hs::kSuccess; }

    bool active = false;
    bool caret = false;
    bool tagged = false;
    hs::UIDRef frame;
    std::vector<std::string> calls;
};

enum class Target
{
    Text,
    Frame,
    GroupedFrame,
    ThreadFrame,
    InlineFrame
};

// One row of the table. The defaults describe a refusal without dialog, suite call or joined
// frame, so a row names just what differs. An EI of 0 means that none is set on the frame, and an
// empty alert means that no dialog may appear.
struct PlacementCase
{
    const char* name;
    Target target;
    const char* nodeType; // null: no "nodeType"
    const char* nodeId;
    bool caret = false;
    bool tagged = false;
    int eiOfFrame = 0; // with EI type 4
    bool placed = false;
    const char* alert = "";
    std::vector<std::string> suiteCalls = {};
    const char* joined = ""; // the frames given EI 5 (letters)
    int eiOfAnchor = 0;      // the EI (type 4) of the text frame holding the inline frame
    bool anchorContentOut = false; // whether that EI's content is checked out
};

// Frames: A free, G the outermost group of {H {B}}, T1 and T2 threaded text frames, I an inline
// frame in the story of the text frame V.
class ZelContentPalettePlacementTest : public ContentViewFixture, public ::testing::WithParamInterface<PlacementCase>
{
protected:
    // text_ is built from builder_, which is therefore declared first.
    ZelContentPalettePlacementTest() : text_(builder_) {}

    void SetUp() override
    {
        ContentViewFixture::SetUp();
        const hs::UID spread = builder_.GetSpreads().front();
        a_ = builder_.AddFrame(spread, {10, 10, 60, 60});
        b_ = builder_.AddFrame(spread, {70, 10, 120, 60});
        // Two nested groups around B let the tests tell the outermost group G from the one
        // directly around the frame.
        h_ = builder_.AddGroup({b_});
        g_ = builder_.AddGroup({h_});
        t1_ = text_.AddTextFrame(spread, {10, 100, 200, 200});
        // Passing T1's story threads T2 behind it, so both frames belong to one story.
        t2_ = text_.AddTextFrame(spread, {10, 300, 200, 400}, text_.StoryOf(t1_));
        text_.Insert(text_.StoryOf(t1_), 0, "Some text");
        v_ = text_.AddTextFrame(spread, {300, 100, 500, 200});
        text_.Insert(text_.StoryOf(v_), 0, "Inline here");
        const hs::UID inlineItem = text_.AddInline(text_.StoryOf(v_), 6, {0, 0, 20, 20});
        // AddInline returns the inline item; the frame that can be selected is its first child.
        i_ = hs::InterfacePtr<hs::IHierarchy>(Ref(inlineItem), hs::IID_IHIERARCHY)->GetChildUID(0);
        tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
        ASSERT_NE(tags_, nullptr);
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        document_ = KelDocument(builder_.GetDocument()); // keeps the document's EI map alive
        hs::Host::Get()->GetClasses().Define({kPlacementTagClass, {}}, 0);
        hs::InstallAddIn(kPlacementTagClass, IVyKelDataTagTextAttr::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyKelDataTagTextAttr(boss); });
        tag_ = hs::InterfacePtr<IVyKelDataTagTextAttr>(hs::CreateObject2<IVyKelDataTagTextAttr>(kPlacementTagClass));
        // The fake holds a plain pointer; tag_ keeps the object alive until TearDown clears the
        // answer.
        tags_->createTagAttributeAnswer = tag_.get();
        items_ = OnSelection<PaletteItemSuite>();
        text_suite_ = OnSelection<PlacementTextSuite>();
        ASSERT_TRUE(items_ && text_suite_);
        palette_ = std::make_unique<ZelContentPalette>();
    }

    // The palette goes before the document wrapper and the tag answer it may use, and all three
    // before the base fixture is torn down.
    void TearDown() override
    {
        palette_.reset();
        document_ = KelDocument();
        tags_->createTagAttributeAnswer = nullptr;
        ContentViewFixture::TearDown();
    }

    // Installs the suite on the selection boss and returns the instance that the active selection
    // answers, so the test can set its fields and read its calls. The pointer is borrowed: the
    // local reference is released on return, and the boss keeps the suite. Null means the
    // installation failed, which SetUp asserts against.
    template <class Suite>
    Suite* OnSelection()
    {
        if (!hs::InstallAddIn(hs::kAbstractSelectionBoss, Suite::kDefaultIID,
                              [](hs::IPMUnknown* boss) { return new Suite(boss); }))
            return nullptr;
        const hs::InterfacePtr<hs::IPMUnknown> suite(hs::selection::ActiveSelection(), Suite::kDefaultIID);
        return static_cast<Suite*>(suite.get());
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }

    // Goes through the frames in a fixed order, A B H G T U I V, and that order decides how an
    // expected string is written: "BG", not "GB". In "BG" the missing H shows that the inner group
    // was left alone. T and U stand for T1 and T2.
    std::string Joined() const
    {
        std::string letters;
        const std::vector<std::pair<char, hs::UID>> frames = {{'A', a_}, {'B', b_}, {'H', h_}, {'G', g_},
                                                              {'T', t1_}, {'U', t2_}, {'I', i_}, {'V', v_}};
        for (const auto& [letter, uid] : frames)
            if (KelPageItem(Ref(uid)).GetStoredEiId() == kFixtureEiId)
                letters.push_back(letter);
        return letters;
    }

    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    KelDocument document_;
    hs::UID a_ = 0, b_ = 0, h_ = 0, g_ = 0, t1_ = 0, t2_ = 0, v_ = 0, i_ = 0;
    FakeZelTagUtils* tags_ = nullptr;
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag_;
    PaletteItemSuite* items_ = nullptr;
    PlacementTextSuite* text_suite_ = nullptr;
    ScriptedModalService modal_;
    std::unique_ptr<ZelContentPalette> palette_;
};

TEST_P(ZelContentPalettePlacementTest, PlacesTheNodeOrRefusesIt)
{
    const PlacementCase& c = GetParam();
    // Text targets fall through to T1, the first frame of the thread.
    const hs::UID target = c.target == Target::Frame          ? a_
                           : c.target == Target::GroupedFrame ? b_
                           : c.target == Target::InlineFrame  ? i_
                                                              : t1_;
    if (c.eiOfFrame != 0) {
        // Set before the selection and the call, so the palette meets a frame that already belongs
        // to an EI.
        KelPageItem(Ref(target)).SetEiId(c.eiOfFrame);
        KelPageItem(Ref(target)).SetEiType(4);
    }
    if (c.eiOfAnchor != 0) {
        KelPageItem(Ref(v_)).SetEiId(c.eiOfAnchor);
        KelPageItem(Ref(v_)).SetEiType(4);
        // The frame's own EI data does not say whether the content is checked out; that comes from
        // the document's entry for the EI, whose fourth argument is the row's flag.
        document_.SetEiInfo(c.eiOfAnchor, c.eiOfAnchor, 0, c.anchorContentOut, false);
    }
    if (c.target == Target::Text || c.target == Target::ThreadFrame) {
        // Suite and host selection are set together: the suite reports caret, tags and frame, and
        // the host selection covers "Some" (0 to 4), or 0 to 0 for a caret. For frame targets the
        // text suite stays inactive.
        text_suite_->active = true;
        text_suite_->caret = c.caret;
        text_suite_->tagged = c.tagged;
        text_suite_->frame = Ref(t1_);
        ASSERT_TRUE(hs::SetTextSelection(Ref(text_.StoryOf(t1_)), 0, c.caret ? 0 : 4));
    } else {
        items_->selected = hs::UIDList(Ref(target));
        hs::SetLayoutSelection(items_->selected);
    }
    XERCES_CPP_NAMESPACE::DOMElement* node = content_->GetDocument()->createElement(u"NODE");
    // A null type leaves the attribute off altogether, which is the case behind the NoNodeType
    // row.
    if (c.nodeType != nullptr)
        node->setAttribute(u"nodeType", VyXMLChConv(std::wstring(c.nodeType, c.nodeType + std::strlen(c.nodeType))).GetXMLCh());
    // The characters are widened one by one from the pointer range, which is enough for the plain
    // ASCII ids of the table.
    node->setAttribute(u"nodeid", VyXMLChConv(std::wstring(c.nodeId, c.nodeId + std::strlen(c.nodeId))).GetXMLCh());
    // The answer must be queued before the call, since the dialog is modal and would otherwise
    // find no scripted reply.
    if (*c.alert != '\0')
        modal_.Answer(1);
    if (c.placed)
        tag_->AddRef(); // the reference the created tag hands to the caller

    EXPECT_EQ(palette_->PlaceNode(node, L"NODE", content_), c.placed);
    // An empty string stands for "no dialog", so an unexpected one shows its text in the failure
    // message.
    EXPECT_EQ(modal_.Requests().empty() ? std::string() : modal_.Requests()[0].message.toStdString(),
              std::string(c.alert));
    // Frame suite calls come first, then text suite calls. The comparison thus checks the order
    // within a suite, not between the two.
    std::vector<std::string> calls = items_->calls;
    calls.insert(calls.end(), text_suite_->calls.begin(), text_suite_->calls.end());
    EXPECT_EQ(calls, c.suiteCalls);
    EXPECT_EQ(Joined(), c.joined);
}

// The expected "Assign 6 5 7" ends with the EI 5 and the row's nodeid 7. The row with the id "12a"
// expects false and no suite call, yet frame A in the joined list: the frame takes the EI before
// the id is turned into a number. FrameOfAnotherEi (6) is refused while FrameOfThisEi (5) may be
// placed again.
const std::vector<PlacementCase> kPlacements = {
    {"CaretRefused", Target::Text, "text", "7", true, false, 0, false},
    {"TaggedRangeRefused", Target::Text, "text", "7", false, true, 0, false},
    {"TextNodeTagsTheRangeAndTheThreadJoins", Target::Text, "text", "7", false, false, 0, true, "",
     {"PlaceContent", "ApplyTag"}, "TU"},
    {"ImageNodeOnText", Target::Text, "image", "7", false, false, 0, false, "This node is not of type text"},
    {"GeometryNodeTagsTheFrameOnly", Target::Frame, "geometry", "7", false, false, 0, true, "", {"Assign 6 5 7"}, "A"},
    {"ImageNodeAlsoPlacesTheContent", Target::Frame, "image", "7", false, false, 0, true, "",
     {"PlaceContent", "Assign 6 5 7"}, "A"},
    {"GroupedFrameBringsTheOutermostGroup", Target::GroupedFrame, "geometry", "7", false, false, 0, true, "",
     {"Assign 6 5 7"}, "BG"},
    {"FrameOfAnotherEi", Target::Frame, "geometry", "7", false, false, 6, false,
     "The box belongs to another information entity."},
    {"FrameOfThisEi", Target::Frame, "geometry", "7", false, false, 5, true, "", {"Assign 6 5 7"}, "A"},
    {"NodeIdNotANumber", Target::Frame, "geometry", "12a", false, false, 0, false, "", {}, "A"},
    {"NoNodeType", Target::Frame, nullptr, "7", false, false, 0, false,
     "Unable to determine the element's node type. Check the schema definition.\n\nThis part of the article was not placed: its "
     "schema does not say what kind of content it is. Ask the system administrator to check the schema of the "
     "article's type."},
    {"StructureNodeOnFrame", Target::Frame, "structure", "7", false, false, 0, false,
     "This node is not of type image or geometry"},
    // An inline frame brings the text frame holding it, whatever its EI, once that EI's content is
    // checked out in the document.
    {"InlineFrameOverAnEiNotCheckedOut", Target::InlineFrame, "geometry", "7", false, false, 0, false,
     "The box contains information entity not checkout.", {}, "", 6, false},
    {"InlineFrameOverACheckedOutEi", Target::InlineFrame, "geometry", "7", false, false, 0, true, "",
     {"Assign 6 5 7"}, "IV", 6, true},
    {"FreeInlineFrameBringsItsFreeAnchor", Target::InlineFrame, "geometry", "7", false, false, 0, true, "",
     {"Assign 6 5 7"}, "IV"},
};

// The row name becomes the last part of the test name, so it must be unique and may hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Scenarios, ZelContentPalettePlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace
{

// Leaves out the last character, the one that closes the story, so the result can be compared with
// the inserted text. Codes are cut to char, which suits ASCII text. Without a model the result is
// empty.
std::string StoryText(const hs::TextBuilder& text, hs::UID story)
{
    const hs::InterfacePtr<hs::ITextModel> model = text.Model(story);
    std::string letters;
    for (hs::int32 i = 0; model && i < model->TotalLength() - 1; ++i)
        letters.push_back(static_cast<char>(model->GetCodePoint(i)));
    return letters;
}

// The first position of the text in the story; -1 when it is not there.
hs::int32 PlacementTextPosition(const hs::TextBuilder& text, hs::UID story, const std::u16string& wanted)
{
    const hs::InterfacePtr<hs::ITextModel> model = text.Model(story);
    const hs::int32 length = model ? model->TotalLength() : 0;
    // The bound keeps every position read within the model, so the inner loop needs no check of
    // its own. A missing model counts as length 0, and a non-empty search text then gives -1. An
    // empty search text would match at 0.
    for (hs::int32 at = 0; at + static_cast<hs::int32>(wanted.size()) <= length; ++at) {
        hs::int32 matched = 0;
        while (matched < static_cast<hs::int32>(wanted.size()) && model->GetCodePoint(at + matched) == wanted[matched])
            ++matched;
        if (matched == static_cast<hs::int32>(wanted.size()))
            return at;
    }
    return -1;
}

// Text frame W shows: a table P (graphic cell P1) "Before after " and a 2 x 2 table Q whose graphic
// cells hold C1 (free), C2 (EI 6, type 4) and C3 (the page's EI 9, type 1) and whose text cell
// anchors the frame F. "after" is selected: what lies from there to the story end rides along when
// it is free or its page's; the frame of another EI stays with it, and nothing before the selection
// moves.
TEST_F(ZelContentPalettePlacementTest, TableCellFramesAndTheirAnchoredFramesRideAlongFromTheSelection)
{
    const hs::PMRect box{0, 0, 30, 30};
    const hs::UID w = text_.AddTextFrame(builder_.GetSpreads().front(), {10, 500, 300, 800});
    const hs::UID story = text_.StoryOf(w);
    text_.Insert(story, 0, "Before after ");
    // Inserted at 0, the table pushes "Before after " back, which is why positions are searched
    // for later and not written as numbers.
    const hs::UID p = text_.AddTable(story, 0, 1, 1);
    const hs::UID p1 = text_.AddGraphicCell(p, {0, 0}, box);
    // One before the total length is the place just ahead of the closing character, so table Q
    // lands behind "after ".
    const hs::UID q = text_.AddTable(story, text_.Model(story)->TotalLength() - 1, 2, 2);
    const hs::UID c1 = text_.AddGraphicCell(q, {0, 0}, box);
    const hs::UID c2 = text_.AddGraphicCell(q, {0, 1}, box);
    const hs::UID c3 = text_.AddGraphicCell(q, {1, 0}, box);
    // The "x" is a marker: it does not occur in "Before after ", so the search finds the text cell
    // and the inline frame is put there.
    text_.SetCellText(q, {1, 1}, "x");
    const hs::UID f = hs::InterfacePtr<hs::IHierarchy>(
                          Ref(text_.AddInline(story, PlacementTextPosition(text_, story, u"x"), box)), hs::IID_IHIERARCHY)
                          ->GetChildUID(0);
    ASSERT_TRUE(p1 != 0 && c1 != 0 && c2 != 0 && c3 != 0 && f != 0);
    // Guards the setup: if the frame were not anchored, the check on it below would prove nothing.
    ASSERT_TRUE(ZiPageItem(Ref(f)).IsAnchored());
    KelPageItem(Ref(c2)).SetEiId(6);
    KelPageItem(Ref(c2)).SetEiType(4);
    // EI 9 with type 1 is the page's EI in this setup; unlike EI 6 of type 4 it must give way to
    // the EI being placed.
    KelPageItem(Ref(c3)).SetEiId(9);
    KelPageItem(Ref(c3)).SetEiType(1);

    const hs::int32 start = PlacementTextPosition(text_, story, u"after");
    ASSERT_GT(start, 0);
    text_suite_->active = true;
    text_suite_->frame = Ref(w);
    // The range ends after the five letters of "after". Table Q lies behind it, so its frames are
    // reached by going on to the end of the story, not by staying within the selection.
    ASSERT_TRUE(hs::SetTextSelection(Ref(story), start, start + 5));
    XERCES_CPP_NAMESPACE::DOMElement* node = content_->GetDocument()->createElement(u"NODE");
    node->setAttribute(u"nodeType", u"text");
    node->setAttribute(u"nodeid", u"7");
    tag_->AddRef(); // the reference the created tag hands to the caller

    EXPECT_TRUE(palette_->PlaceNode(node, L"NODE", content_));
    EXPECT_TRUE(modal_.Requests().empty());
    const auto eiOf = [this](hs::UID uid) { return KelPageItem(Ref(uid)).GetStoredEiId(); };
    // The frame of the selected text takes the EI first of all; the others are judged against it.
    EXPECT_EQ(eiOf(w), kFixtureEiId);
    EXPECT_EQ(eiOf(c1), kFixtureEiId) << "a free graphic-cell frame";
    EXPECT_EQ(eiOf(c3), kFixtureEiId) << "a graphic-cell frame of its page's EI";
    // The type must move along with the EI; it is compared with W's, so the test does not depend
    // on its value.
    EXPECT_EQ(KelPageItem(Ref(c3)).GetEiType(), KelPageItem(Ref(w)).GetEiType());
    EXPECT_EQ(eiOf(f), kFixtureEiId) << "the frame anchored in the table's text cell";
    EXPECT_EQ(eiOf(c2), 6) << "another EI's frame is left to it";
    EXPECT_EQ(eiOf(p1), 0) << "before the selection";
}

TEST_F(ZelContentPalettePlacementTest, NodeContentReplacesTheSelectedTextAndMarksTheContentModified)
{
    const hs::UID story = text_.StoryOf(t1_);
    ASSERT_TRUE(hs::SetTextSelection(Ref(story), 0, 4));
    XERCES_CPP_NAMESPACE::DOMElement* node = content_->GetDocument()->createElement(u"NODE");
    node->appendChild(content_->GetDocument()->createTextNode(u"New"));
    // Cleared first, so that the later check shows the call itself set the flag.
    content_->SetModified(false);
    palette_->PlaceNodeContent(node, content_);
    // "Some" (0 to 4) is gone and "New" stands in its place, ahead of the untouched " text".
    EXPECT_EQ(StoryText(text_, story), "New text");
    EXPECT_TRUE(content_->IsModified());
    EXPECT_TRUE(modal_.Requests().empty());

    // Position 8 is the end of "New text", so the same node is appended there.
    ASSERT_TRUE(hs::SetTextSelection(Ref(story), 8, 8)); // a caret: nothing deleted
    palette_->PlaceNodeContent(node, content_);
    EXPECT_EQ(StoryText(text_, story), "New textNew");
}

// The preview name carries a folder part, and the palette must answer with its general message in
// one dialog. The frame is selected beforehand so that a missing target cannot be the cause.
TEST_F(ZelContentPalettePlacementTest, APreviewNameThatIsNoPlainFileNameIsNotFetched)
{
    items_->selected = hs::UIDList(Ref(a_));
    hs::SetLayoutSelection(items_->selected);
    XERCES_CPP_NAMESPACE::DOMElement* node = content_->GetDocument()->createElement(u"NODE");
    XERCES_CPP_NAMESPACE::DOMElement* graphic = content_->GetDocument()->createElement(u"GRAPHIC");
    graphic->setAttribute(u"preview", u"../p.png");
    node->appendChild(graphic);
    modal_.Answer(1);
    palette_->PlaceNodeContent(node, content_);
    // An assertion that stops the test, because the lines below read the first request.
    ASSERT_EQ(modal_.Requests().size(), 1u);
    EXPECT_EQ(modal_.Requests()[0].title, "ZelD");
    EXPECT_EQ(modal_.Requests()[0].message, "Content can not be placed.");
    EXPECT_EQ(modal_.Requests()[0].iconKind, 2);
}

} // namespace
