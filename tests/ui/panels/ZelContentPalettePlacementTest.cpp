// Placing content nodes from the content palette on a stand-in document: text and frame
// placement, and the frames that join the EI with the target, in one table of scenarios.

#include "ui/panels/ZelContentPalette.h"

#include "ContentViewFixture.h"
#include "PaletteItemSuite.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "WorkspaceFake.h"
#include "common/VyXMLChConv.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagCajaInfo.h"
#include "host/framework/CPMUnknown.h"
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

constexpr hs::ClassID kPlacementTagClass{0xC1A09};

// A text-selection suite over the frame of the selected text.
class PlacementTextSuite final : public hs::CPMUnknown<IVyKelTextSuite>
{
public:
    explicit PlacementTextSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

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
        calls.push_back("PlaceContent");
        return hs::kSuccess;
    }
    hs::ErrorCode IsCaret() override { return caret ? hs::kFailure : hs::kSuccess; }
    hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) override
    {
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
    ThreadFrame
};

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
};

// Frames: A free, G the outermost group of {H {B}}, T1 and T2 threaded text frames.
class ZelContentPalettePlacementTest : public ContentViewFixture, public ::testing::WithParamInterface<PlacementCase>
{
protected:
    ZelContentPalettePlacementTest() : text_(builder_) {}

    void SetUp() override
    {
        ContentViewFixture::SetUp();
        const hs::UID spread = builder_.GetSpreads().front();
        a_ = builder_.AddFrame(spread, {10, 10, 60, 60});
        b_ = builder_.AddFrame(spread, {70, 10, 120, 60});
        h_ = builder_.AddGroup({b_});
        g_ = builder_.AddGroup({h_});
        t1_ = text_.AddTextFrame(spread, {10, 100, 200, 200});
        t2_ = text_.AddTextFrame(spread, {10, 300, 200, 400}, text_.StoryOf(t1_));
        text_.Insert(text_.StoryOf(t1_), 0, "Some text");
        tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
        ASSERT_NE(tags_, nullptr);
        hs::Host::Get()->GetClasses().Define({kPlacementTagClass, {}}, 0);
        hs::InstallAddIn(kPlacementTagClass, IVyKelDataTagTextAttr::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyKelDataTagTextAttr(boss); });
        tag_ = hs::InterfacePtr<IVyKelDataTagTextAttr>(hs::CreateObject2<IVyKelDataTagTextAttr>(kPlacementTagClass));
        tags_->createTagAttributeAnswer = tag_.get();
        items_ = OnSelection<PaletteItemSuite>();
        text_suite_ = OnSelection<PlacementTextSuite>();
        ASSERT_TRUE(items_ && text_suite_);
        palette_ = std::make_unique<ZelContentPalette>();
    }

    void TearDown() override
    {
        palette_.reset();
        tags_->createTagAttributeAnswer = nullptr;
        ContentViewFixture::TearDown();
    }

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

    std::string Joined() const
    {
        std::string letters;
        const std::vector<std::pair<char, hs::UID>> frames = {{'A', a_}, {'B', b_}, {'H', h_}, {'G', g_},
                                                              {'T', t1_}, {'U', t2_}};
        for (const auto& [letter, uid] : frames)
            if (KelPageItem(Ref(uid)).GetStoredEiId() == kFixtureEiId)
                letters.push_back(letter);
        return letters;
    }

    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    hs::UID a_ = 0, b_ = 0, h_ = 0, g_ = 0, t1_ = 0, t2_ = 0;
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
    hs::UID target = c.target == Target::Frame ? a_ : c.target == Target::GroupedFrame ? b_ : t1_;
    if (c.eiOfFrame != 0) {
        KelPageItem(Ref(target)).SetEiId(c.eiOfFrame);
        KelPageItem(Ref(target)).SetEiType(4);
    }
    if (c.target == Target::Text || c.target == Target::ThreadFrame) {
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
    if (c.nodeType != nullptr)
        node->setAttribute(u"nodeType", VyXMLChConv(std::wstring(c.nodeType, c.nodeType + std::strlen(c.nodeType))).GetXMLCh());
    node->setAttribute(u"nodeid", VyXMLChConv(std::wstring(c.nodeId, c.nodeId + std::strlen(c.nodeId))).GetXMLCh());
    if (*c.alert != '\0')
        modal_.Answer(1);
    if (c.placed)
        tag_->AddRef(); // the reference the created tag hands to the caller

    EXPECT_EQ(palette_->PlaceNode(node, L"NODE", content_), c.placed);
    EXPECT_EQ(modal_.Requests().empty() ? std::string() : modal_.Requests()[0].message.toStdString(),
              std::string(c.alert));
    std::vector<std::string> calls = items_->calls;
    calls.insert(calls.end(), text_suite_->calls.begin(), text_suite_->calls.end());
    EXPECT_EQ(calls, c.suiteCalls);
    EXPECT_EQ(Joined(), c.joined);
}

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
     "Unable to determine nodeType. Check the schema definition."},
    {"StructureNodeOnFrame", Target::Frame, "structure", "7", false, false, 0, false,
     "This node is not of type image or geometry"},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, ZelContentPalettePlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace
{

std::string StoryText(const hs::TextBuilder& text, hs::UID story)
{
    const hs::InterfacePtr<hs::ITextModel> model = text.Model(story);
    std::string letters;
    for (hs::int32 i = 0; model && i < model->TotalLength() - 1; ++i)
        letters.push_back(static_cast<char>(model->GetCodePoint(i)));
    return letters;
}

TEST_F(ZelContentPalettePlacementTest, NodeContentReplacesTheSelectedTextAndMarksTheContentModified)
{
    const hs::UID story = text_.StoryOf(t1_);
    ASSERT_TRUE(hs::SetTextSelection(Ref(story), 0, 4));
    XERCES_CPP_NAMESPACE::DOMElement* node = content_->GetDocument()->createElement(u"NODE");
    node->appendChild(content_->GetDocument()->createTextNode(u"New"));
    content_->SetModified(false);
    palette_->PlaceNodeContent(node, content_);
    EXPECT_EQ(StoryText(text_, story), "New text");
    EXPECT_TRUE(content_->IsModified());
    EXPECT_TRUE(modal_.Requests().empty());

    ASSERT_TRUE(hs::SetTextSelection(Ref(story), 8, 8)); // a caret: nothing deleted
    palette_->PlaceNodeContent(node, content_);
    EXPECT_EQ(StoryText(text_, story), "New textNew");
}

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
    ASSERT_EQ(modal_.Requests().size(), 1u);
    EXPECT_EQ(modal_.Requests()[0].title, "ZelD");
    EXPECT_EQ(modal_.Requests()[0].message, "Content can not be placed.");
    EXPECT_EQ(modal_.Requests()[0].iconKind, 2);
}

} // namespace
