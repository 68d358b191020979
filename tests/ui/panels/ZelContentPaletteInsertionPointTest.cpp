// The content palette's insertion points on a stand-in document: the label from the point before
// the caret, the bar's enabling, and stepping to the next or previous point across the stories.

#include "ui/panels/ZelContentPalette.h"

#include "ContentViewFixture.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "WorkspaceFake.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ISelectionData.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "testing/model/FakeZelInsPointDataAttr.h"
#include "testing/model/FakeZelTagUtils.h"
#include "ui/panels/ZelInsertionPointsMainComp.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace
{

// Checks stepping and labelling on three stories whose marked characters are known to both the
// text and a lookup hook. SetUp builds the stories, and Mark puts an attribute on one character
// and files the same object in points_, which the hook searches whenever the palette asks about a
// position. The tests move the caret through Caret, call the palette and read the result back with
// Where or Label. A point at index n belongs to the caret position n + 1, so the point at 2 in
// story A shows up as "A@3".
constexpr hs::ClassID kPaletteInsPointClass{0xC1A5B};

// Story A "abcdefghij" with points at 2 (EI 5) and 7 (EI 6), story B "klmnop" without, story C
// "qrstuvwx" with a point at 3 (EI 7). The tag utilities answer the point at a marked position.
class ZelContentPaletteInsertionPointTest : public ContentViewFixture
{
protected:
    ZelContentPaletteInsertionPointTest() : text_(builder_) {}

    void SetUp() override
    {
        ContentViewFixture::SetUp();
        tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
        ASSERT_NE(tags_, nullptr);
        hs::Host::Get()->GetClasses().Define({kPaletteInsPointClass, {}}, 0);
        hs::InstallAddIn(kPaletteInsPointClass, IZelInsPointDataAttr::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeZelInsPointDataAttr(boss); });
        a_ = text_.AddStory("abcdefghij");
        b_ = text_.AddStory("klmnop");
        c_ = text_.AddStory("qrstuvwx");
        Mark(a_, 2, 5);
        Mark(a_, 7, 6);
        Mark(c_, 3, 7);
        // Stands in for reading the attribute from the text: the index must match and the model
        // must be the very interface pointer of the story's own text model. Every other position
        // gets null. For model A and index 2 it answers the point with id 5; for story B it finds
        // no entry.
        tags_->queryInsPointAttributeHook = [this](hs::ITextModel* model, hs::int32 index) -> IZelInsPointDataAttr* {
            if (!answering_)
                return nullptr;
            for (auto& [key, point] : points_)
                if (key.second == index && hs::InterfacePtr<hs::ITextModel>(Ref(key.first), hs::IID_ITEXTMODEL).get() == model) {
                    // The map keeps its own reference, so the returned pointer needs one more for
                    // the caller.
                    point->AddRef();
                    return point.get();
                }
            return nullptr;
        };
        palette_ = std::make_unique<ZelContentPalette>();
    }

    void TearDown() override
    {
        // The palette goes first, while the hook and the points it may ask for still exist; the
        // points are released before the base fixture is torn down.
        palette_.reset();
        tags_->queryInsPointAttributeHook = nullptr;
        points_.clear();
        ContentViewFixture::TearDown();
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }

    // Keeps text and lookup in step: the attribute covers the one character at the position, and
    // the same object is stored under story and position. Mark(a_, 2, 5) marks the "c" of
    // "abcdefghij".
    void Mark(hs::UID story, hs::int32 at, hs::int32 id)
    {
        hs::InterfacePtr<IZelInsPointDataAttr> point(hs::CreateObject2<IZelInsPointDataAttr>(kPaletteInsPointClass));
        // The cast holds because the factory installed in SetUp creates this fake for the class.
        static_cast<FakeZelInsPointDataAttr*>(point.get())->getIdAnswer = id;
        text_.ApplyAttribute(story, at, 1, point.get());
        points_[{story, at}] = std::move(point);
    }

    // Puts the caret and tells the palette, as the selection observer does.
    void Caret(hs::UID story, hs::int32 at)
    {
        // A failed assertion here leaves just this helper; the test goes on with the old caret and
        // without telling the palette.
        ASSERT_TRUE(hs::SetTextSelection(Ref(story), at, at));
        palette_->SelectionChanged(hs::selection::ActiveSelection());
    }

    // "A@3": the story and caret of the text selection; "-" for any other selection.
    std::string Where() const
    {
        const hs::InterfacePtr<hs::ISelectionData> data(hs::selection::ActiveSelection(), hs::IID_ISELECTIONDATA);
        // A range counts as "other" too: start and end must be equal for a caret.
        if (!data || data->Get().kind != hs::SelectionState::Kind::kText || data->Get().start != data->Get().end)
            return "-";
        const hs::UID story = data->Get().story;
        const char* name = story == a_ ? "A" : story == b_ ? "B" : story == c_ ? "C" : "?";
        return std::string(name) + "@" + std::to_string(data->Get().start);
    }

    std::string Label() { return palette_->GetInsertionPoints().GetEiLabel().getText().toStdString(); }

    // Declared before text_, which is constructed from it; members are initialised in order of
    // declaration.
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    hs::UID a_ = 0, b_ = 0, c_ = 0;
    FakeZelTagUtils* tags_ = nullptr;
    std::map<std::pair<hs::UID, hs::int32>, hs::InterfacePtr<IZelInsPointDataAttr>> points_;
    // When false the hook denies all points, although the attributes stay in the text.
    bool answering_ = true;
    std::unique_ptr<ZelContentPalette> palette_;
};

TEST_F(ZelContentPaletteInsertionPointTest, NextAndPreviousStepOverTheStoriesAndWrapOnce)
{
    struct Step
    {
        char story;
        hs::int32 at;
        bool forward;
        const char* to;
    };
    // The caret rests behind a point, so stepping must leave the point it already stands at: from
    // A@3 next goes to A@8, not to A@3 again. B has no point and is passed over, from A@8 to C@4.
    // At the ends the search wraps: C@4 next gives A@3, and A@3 previous gives C@4.
    for (const Step& step : {Step{'A', 0, true, "A@3"}, Step{'A', 3, true, "A@8"}, Step{'A', 8, true, "C@4"},
                             Step{'C', 4, true, "A@3"}, Step{'B', 2, true, "C@4"}, Step{'C', 4, false, "A@8"},
                             Step{'A', 8, false, "A@3"}, Step{'A', 3, false, "C@4"}, Step{'B', 0, false, "A@8"}}) {
        Caret(step.story == 'A' ? a_ : step.story == 'B' ? b_ : c_, step.at);
        if (step.forward)
            palette_->OnNextInsertionPoint();
        else
            palette_->OnPreviousInsertionPoint();
        EXPECT_EQ(Where(), step.to) << step.story << "@" << step.at << (step.forward ? " next" : " previous");
    }
}

// The search must end after going round all stories without a hit, and leave the caret at B@2 in
// both directions.
TEST_F(ZelContentPaletteInsertionPointTest, WithoutAnyPointNothingChanges)
{
    answering_ = false;
    Caret(b_, 2);
    palette_->OnNextInsertionPoint();
    EXPECT_EQ(Where(), "B@2");
    palette_->OnPreviousInsertionPoint();
    EXPECT_EQ(Where(), "B@2");
}

TEST_F(ZelContentPaletteInsertionPointTest, TheLabelNamesTheCachedEiOfThePointBeforeTheCaretAndTextEnablesTheBar)
{
    ZelItemRef ei = MakeItem(kEiKind, 5, 1, 1);
    ZelInsertionPointsMainComp& bar = palette_->GetInsertionPoints();
    palette_->setEnabled(true); // as post-initialisation leaves it
    // Caret 3 looks at character 2, the point with id 5, which is the item made above.
    Caret(a_, 3);
    EXPECT_EQ(Label(), "EI 5 " + juce::String(ei->GetName().c_str()).toStdString());
    EXPECT_TRUE(bar.GetNextButton().isEnabled());
    EXPECT_TRUE(bar.GetPreviousButton().isEnabled());

    Caret(a_, 8); // EI 6 is not in the item cache
    EXPECT_EQ(Label(), "EI none");
    // At the start of a story there is no character before the caret to look at.
    Caret(a_, 0);
    EXPECT_EQ(Label(), "EI none");
    Caret(a_, 4);
    EXPECT_EQ(Label(), "EI none") << "the character before the caret is no point";

    // An empty layout selection takes the text target away, so the label is reset and both buttons
    // go off.
    hs::SetLayoutSelection(hs::UIDList(builder_.GetDataBase()));
    palette_->SelectionChanged(hs::selection::ActiveSelection());
    EXPECT_EQ(Label(), "EI none");
    EXPECT_FALSE(bar.GetNextButton().isEnabled());
    EXPECT_FALSE(bar.GetPreviousButton().isEnabled());
    // Called directly, past the disabled button, to show that the handler itself copes without a
    // text selection.
    palette_->OnNextInsertionPoint();
    EXPECT_EQ(Where(), "-") << "no text target: nothing moves";
}

} // namespace
