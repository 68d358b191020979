// The template-box palette and its view on a stand-in document: the flags of the selected frames,
// the mixed state, the clicks, enabling, size and layout.

#include "ui/panels/ZelTemplateBoxPalette.h"

#include "FakeLoginData.h"
#include "SelectionPaletteItemSuite.h"
#include "WorkspaceFake.h"
#include "commonZi/KelPageItem.h"
#include "host/selection/ActiveSelections.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/panels/ZelTemplateBoxView.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

const juce::Colour kMixedRed{0xFFFF0000};

// The flags live in the document and are read back through Frame(), the selection comes from the
// suite in items_, and the palette sits between them. Tests check both ends: what the toggles show
// and what the frames hold.
class ZelTemplateBoxPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const hs::UID spread = builder_.GetSpreads().front();
        a_ = builder_.AddFrame(spread, {10, 10, 60, 60});
        b_ = builder_.AddFrame(spread, {70, 10, 120, 60});
        items_ = SelectionPaletteItemSuite::Install();
        ASSERT_NE(items_, nullptr);
        // The suite is installed and post-initialisation has run before the palette is made,
        // because the palette reads the selection as it is built and is expected to be enabled
        // from the start.
        VyPostInitManager::GetInstance().RunPostInit();
        palette_ = std::make_unique<ZelTemplateBoxPalette>();
        palette_->setSize(200, 60);
    }

    void TearDown() override
    {
        palette_.reset();
        host_->ShutDown();
    }

    // Makes a new handle on every call, so a value read here comes from the document and not from
    // an object the test wrote earlier.
    KelPageItem Frame(hs::UID uid) const { return KelPageItem(hs::UIDRef(builder_.GetDataBase(), uid)); }
    void Select(const std::vector<hs::UID>& uids)
    {
        items_->selected = hs::UIDList(builder_.GetDataBase());
        for (hs::UID uid : uids)
            items_->selected.Append(uid);
        // Changing the suite's list tells the palette nothing, so the notification is given by
        // hand. An empty uids leaves a list without frames, which is how a test clears the
        // selection.
        palette_->OnSelectionChanged(hs::selection::ActiveSelection());
    }
    // Both frames selected: the first a template, the second not; both replace tags.
    void SelectFramesDifferingInTheTemplateFlag()
    {
        Frame(a_).SetTemplate(true);
        Frame(a_).SetReplaceTags(true);
        Frame(b_).SetReplaceTags(true);
        Select({a_, b_});
    }
    static juce::Colour ButtonColour(juce::ToggleButton& toggle)
    {
        // Gives the toggle's own colour when one is set and otherwise falls back to the look and
        // feel. LookAndFeelColour() skips the toggle's own colour, so equal results mean that no
        // different colour is set on the toggle.
        return toggle.findColour(juce::TextButton::buttonColourId);
    }
    static juce::Colour LookAndFeelColour(juce::ToggleButton& toggle)
    {
        return toggle.getLookAndFeel().findColour(juce::TextButton::buttonColourId);
    }

    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::UID a_ = 0, b_ = 0;
    SelectionPaletteItemSuite* items_ = nullptr;
    std::unique_ptr<ZelTemplateBoxPalette> palette_;
};

TEST_F(ZelTemplateBoxPaletteTest, DifferingFlagsShowRedAndUntickedAndAClickGivesEveryFrameTheNewState)
{
    SelectFramesDifferingInTheTemplateFlag();

    juce::ToggleButton& templateToggle = palette_->GetTemplateToggle();
    juce::ToggleButton& replaceToggle = palette_->GetReplaceToggle();
    EXPECT_EQ(palette_->GetFrames().size(), 2u);
    EXPECT_TRUE(templateToggle.isEnabled());
    EXPECT_TRUE(replaceToggle.isEnabled());
    EXPECT_FALSE(templateToggle.getToggleState()) << "mixed: unticked";
    EXPECT_EQ(ButtonColour(templateToggle), kMixedRed);
    EXPECT_TRUE(replaceToggle.getToggleState()) << "both frames replace tags";
    EXPECT_EQ(ButtonColour(replaceToggle), LookAndFeelColour(replaceToggle));
    EXPECT_TRUE(Frame(a_).IsTemplate()) << "showing writes nothing";
    EXPECT_FALSE(Frame(b_).IsTemplate());

    // The mixed toggle is unticked, so the click ticks it and true goes to both frames: the first
    // already had it, the second changes.
    ScriptedModalService::PressButton(*palette_, "Template box");
    EXPECT_TRUE(templateToggle.getToggleState());
    EXPECT_EQ(ButtonColour(templateToggle), LookAndFeelColour(templateToggle)) << "the colour is reset";
    EXPECT_TRUE(Frame(a_).IsTemplate());
    EXPECT_TRUE(Frame(b_).IsTemplate());
    EXPECT_TRUE(Frame(a_).IsReplaceTags() && Frame(b_).IsReplaceTags()) << "the other flag stays";

    // This toggle was ticked because both frames agreed, so the click unticks it and writes false
    // to both.
    ScriptedModalService::PressButton(*palette_, "Replace tags");
    EXPECT_FALSE(Frame(a_).IsReplaceTags());
    EXPECT_FALSE(Frame(b_).IsReplaceTags());
    EXPECT_TRUE(Frame(a_).IsTemplate() && Frame(b_).IsTemplate());

    // The next selection shows agreeing flags in the normal colour.
    Select({b_, a_});
    // After the two clicks both frames are templates and neither replaces tags, so the flags agree
    // and no red is left.
    EXPECT_TRUE(templateToggle.getToggleState());
    EXPECT_EQ(ButtonColour(templateToggle), LookAndFeelColour(templateToggle));
    EXPECT_FALSE(replaceToggle.getToggleState());
}

// What a person sees of the toggles: the mixed one's tick box filled red, the other and a clicked
// one as the look and feel draws them (no red pixel), also after a change of the look and feel.
TEST_F(ZelTemplateBoxPaletteTest, TheMixedToggleShowsARedTickBoxUntilClicked)
{
    // Strongly red pixels of the toggle as drawn.
    const auto redPixels = [](juce::ToggleButton& toggle) {
        // Drawn at scale 1, so image coordinates are the toggle's own coordinates.
        const juce::Image image = toggle.createComponentSnapshot(toggle.getLocalBounds(), true, 1.0f);
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) {
                const juce::Colour pixel = image.getPixelAt(x, y);
                // The limits leave room for slightly blended pixels: pure red (255, 0, 0) counts,
                // while white (255, 255, 255) fails on green and blue.
                count += pixel.getRed() > 200 && pixel.getGreen() < 60 && pixel.getBlue() < 60 ? 1 : 0;
            }
        return count;
    };
    SelectFramesDifferingInTheTemplateFlag();

    juce::ToggleButton& templateToggle = palette_->GetTemplateToggle();
    juce::ToggleButton& replaceToggle = palette_->GetReplaceToggle();
    // The tick box (16.5 pixels wide in a toggle 20 high) is red inside its outline.
    EXPECT_GE(redPixels(templateToggle), 200) << "mixed: a red tick box";
    // In a toggle 20 high, y = 10 is the middle row, and x = 12 lies inside the box, clear of its
    // outline. The box covers about 16.5 x 16.5 = 272 pixels, so the limit of 200 allows for
    // outline and corners.
    EXPECT_EQ(templateToggle.createComponentSnapshot(templateToggle.getLocalBounds(), true, 1.0f).getPixelAt(12, 10),
              kMixedRed);
    EXPECT_EQ(redPixels(replaceToggle), 0) << "agreeing flags";

    // The click resets the colour to the look and feel's own, which a new look and feel then changes.
    ScriptedModalService::PressButton(*palette_, "Template box");
    EXPECT_EQ(redPixels(templateToggle), 0);
    juce::LookAndFeel_V4 other;
    other.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
    palette_->setLookAndFeel(&other);
    // Green reaches the toggles through their parent, which works only while they have no colour
    // of their own. Had the click copied the old look and feel's colour onto the toggle, that copy
    // would still show here.
    EXPECT_EQ(ButtonColour(templateToggle), juce::Colours::green);
    EXPECT_EQ(ButtonColour(replaceToggle), juce::Colours::green);
    EXPECT_EQ(redPixels(templateToggle), 0);
    // The look and feel is a local object and the palette outlives it, so it has to be detached
    // before the test returns.
    palette_->setLookAndFeel(nullptr);
}

// Opened while frames are selected, the palette shows their flags at once (the selection observer
// reports only the next change), and a click acts on them.
TEST_F(ZelTemplateBoxPaletteTest, APaletteOpenedOnASelectionShowsItsFramesAtOnce)
{
    Frame(a_).SetTemplate(true);
    Frame(b_).SetReplaceTags(true);
    Frame(a_).SetReplaceTags(true);
    // Fills the suite directly instead of calling Select(), which would notify the palette. What
    // shows afterwards was read by the constructor itself.
    items_->selected = hs::UIDList(builder_.GetDataBase());
    items_->selected.Append(a_);
    items_->selected.Append(b_);
    // The old palette goes first, so that two are never alive at once.
    palette_.reset();
    palette_ = std::make_unique<ZelTemplateBoxPalette>();

    EXPECT_EQ(palette_->GetFrames().size(), 2u);
    EXPECT_TRUE(palette_->GetTemplateToggle().isEnabled());
    EXPECT_FALSE(palette_->GetTemplateToggle().getToggleState());
    EXPECT_EQ(ButtonColour(palette_->GetTemplateToggle()), kMixedRed);
    EXPECT_TRUE(palette_->GetReplaceToggle().getToggleState());
    // The second frame was not a template, so this shows that the click reaches the frames
    // collected at opening.
    ScriptedModalService::PressButton(*palette_, "Template box");
    EXPECT_TRUE(Frame(b_).IsTemplate());
}

TEST_F(ZelTemplateBoxPaletteTest, WithoutFramesBothTogglesAreDisabledAndUntickedAndClicksTouchNothing)
{
    Frame(a_).SetTemplate(true);
    // Starts from a ticked, enabled toggle, so that the cleared state below is a real change and
    // not the state it was built in.
    Select({a_});
    EXPECT_TRUE(palette_->GetTemplateToggle().getToggleState());
    EXPECT_TRUE(palette_->GetTemplateToggle().isEnabled());

    Select({});
    EXPECT_TRUE(palette_->GetFrames().empty());
    for (juce::ToggleButton* toggle : {&palette_->GetTemplateToggle(), &palette_->GetReplaceToggle()}) {
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_FALSE(toggle->getToggleState());
        EXPECT_EQ(ButtonColour(*toggle), LookAndFeelColour(*toggle));
    }

    // No selection at all (no suite asked) is an empty selection too.
    Select({a_});
    // The suite still lists the first frame, but with a null selection the palette does not see
    // it. The frame keeps its flag although the toggle is now unticked.
    palette_->OnSelectionChanged(nullptr);
    EXPECT_TRUE(palette_->GetFrames().empty());
    EXPECT_FALSE(palette_->GetTemplateToggle().isEnabled());
    EXPECT_TRUE(Frame(a_).IsTemplate());
}

TEST_F(ZelTemplateBoxPaletteTest, OneLivePaletteEnabledAfterPostInitialisationWithItsLayoutAndLeastSize)
{
    EXPECT_EQ(ZelTemplateBoxPalette::GetInstance(), palette_.get());
    EXPECT_TRUE(palette_->isEnabled());
    EXPECT_TRUE(palette_->isOpaque());
    EXPECT_FALSE(palette_->getWantsKeyboardFocus());
    EXPECT_FALSE(palette_->GetTemplateToggle().isEnabled()) << "built disabled, no frames yet";
    EXPECT_EQ(palette_->GetTemplateToggle().getButtonText(), "Template box");
    EXPECT_EQ(palette_->GetReplaceToggle().getButtonText(), "Replace tags");
    // The rows are 20 high and follow without a gap: the second starts at 5 + 20 = 25.
    EXPECT_EQ(palette_->GetTemplateToggle().getBounds(), juce::Rectangle<int>(5, 5, 120, 20));
    EXPECT_EQ(palette_->GetReplaceToggle().getBounds(), juce::Rectangle<int>(5, 25, 120, 20));

    struct SizeCase
    {
        int width, height, wantWidth, wantHeight;
    };
    // Width and height are raised separately, to at least 140 and 50: 100 x 200 becomes 140 x 200
    // and 300 x 20 becomes 300 x 50. The last case, one above both limits, passes unchanged.
    for (const SizeCase& size : {SizeCase{100, 200, 140, 200}, SizeCase{300, 20, 300, 50}, SizeCase{0, 0, 140, 50},
                                 SizeCase{141, 51, 141, 51}})
        EXPECT_EQ(palette_->ConstrainSize(size.width, size.height), juce::Point<int>(size.wantWidth, size.wantHeight))
            << size.width << " x " << size.height;

    palette_.reset();
    EXPECT_EQ(ZelTemplateBoxPalette::GetInstance(), nullptr);
}

TEST_F(ZelTemplateBoxPaletteTest, TheViewMakesThePaletteAlsoInLocalModeWhereItStaysDisabled)
{
    // Frees the place of the single live palette for the one the view makes.
    palette_.reset();
    FakeLoginData* login = InstallWorkspaceFake<FakeLoginData>();
    ASSERT_NE(login, nullptr);
    ZelLoginData::GetInstance().Attach();
    login->standalone = true;
    {
        // The inner block ends the view's life before the check below it, which shows that the
        // palette goes with its view.
        ZelTemplateBoxView view(nullptr);
        auto* palette = dynamic_cast<ZelTemplateBoxPalette*>(view.GetComponent());
        ASSERT_NE(palette, nullptr);
        EXPECT_FALSE(palette->isEnabled());
        EXPECT_EQ(ZelTemplateBoxPalette::GetInstance(), palette);
    }
    EXPECT_EQ(ZelTemplateBoxPalette::GetInstance(), nullptr);
    ZelLoginData::GetInstance().Detach();
}

} // namespace
