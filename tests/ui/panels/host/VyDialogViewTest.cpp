// JUCE components in host dialogs without a display: the hand-over through the slot, the empty
// panel, detaching, and the controller's closing that keeps the component alive for its owner.

#include "ui/panels/host/VyDialogView.h"

#include "PanelHostFixture.h"

#include "host/dialogs/DialogManager.h"
#include "host/dialogs/IDialog.h"
#include "host/dialogs/ModalRunner.h"
#include "testing/ui/ComponentSnapshot.h"
#include "ui/panels/host/VyJuceDialogMainPanel.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

#include <functional>

namespace panelhosttest
{
namespace
{

// A modal runner that hands the open dialog's JUCE view to the test.
class ViewRunner final : public hs::ModalRunner
{
public:
    // The step runs while the dialog is open, and its answer becomes the dialog's result: true
    // gives 1, false gives 0.
    explicit ViewRunner(std::function<bool(VyDialogView&)> step) : step_(std::move(step)) {}

    bool RunModal(hs::IDialog& dialog, const std::string&) override
    {
        hs::InterfacePtr<hs::IPanelControlData> panel(&dialog, hs::IID_IPANELCONTROLDATA);
        // Without the panel interface or the view the step is skipped and the dialog ends with
        // false, besides the failed expectation.
        auto* view = panel ? dynamic_cast<VyDialogView*>(panel->FindWidget(kVyDialogViewWidget)) : nullptr;
        EXPECT_NE(view, nullptr);
        return view != nullptr && step_(*view);
    }

private:
    std::function<bool(VyDialogView&)> step_;
};

class VyDialogViewTest : public PanelHostFixture
{
protected:
    // Installs a new runner for this one dialog before opening it. The call returns after the
    // dialog has ended, so a step may capture the test's locals by reference.
    hs::int32 Run(std::function<bool(VyDialogView&)> step)
    {
        UI().GetDialogs().SetModalRunner(std::make_unique<ViewRunner>(std::move(step)));
        return UI().GetDialogs().RunModal("Toolkit Dialog");
    }
};

TEST_F(VyDialogViewTest, WithoutAComponentTheMainPanelIsEmptyAndOpaque)
{
    VyDialogView::SetNextDialogComponent(nullptr);
    const hs::int32 result = Run([this](VyDialogView& view) {
        auto* panel = dynamic_cast<VyJuceDialogMainPanel*>(view.GetComponent());
        EXPECT_NE(panel, nullptr);
        // A gtest ASSERT returns void and cannot be used in a lambda that returns bool, so the
        // step leaves by hand before it uses the pointer.
        if (panel == nullptr)
            return false;
        EXPECT_EQ(view.GetMainPanel(), panel);
        EXPECT_TRUE(panel->isOpaque());
        EXPECT_EQ(panel->getNumChildComponents(), 0);
        // The panel gets a small size of its own, and the pixel tested is its centre, away from
        // the edges.
        panel->setSize(30, 20);
        const juce::Image image = RenderComponent(*panel);
        EXPECT_EQ(image.getPixelAt(15, 10).getARGB(),
                  lookAndFeel_.findColour(ZelLookAndFeel::WindowBackgroundColourId).getARGB());
        // With nothing handed over there is nothing to give back, and the call must cope with
        // that.
        EXPECT_EQ(view.DetachDialogComponent(), nullptr);
        return true;
    });
    EXPECT_EQ(result, 1);
}

TEST_F(VyDialogViewTest, ClosingDetachesTheComponentWhichOutlivesTheDialog)
{
    auto* content = new juce::Component();
    // Turns null if the component is deleted, which lets the test detect that without touching
    // freed memory.
    juce::Component::SafePointer<juce::Component> alive(content);
    VyDialogView::SetNextDialogComponent(content);
    const hs::int32 result = Run([content](VyDialogView& view) {
        JuceIDPanel* panel = view.GetComponent();
        EXPECT_EQ(content->getParentComponent(), panel);
        EXPECT_TRUE(content->isVisible());
        // The content has to fill the main panel when that is resized.
        panel->setSize(300, 200);
        EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
        // The step leaves the component attached, so the detaching seen below was done by the
        // dialog's closing. The false answer also checks the result 0.
        return false;
    });
    EXPECT_EQ(result, 0);
    // Stops the test here on failure, since the lines below dereference content.
    ASSERT_NE(alive.getComponent(), nullptr) << "the dialog's end deleted the component";
    EXPECT_EQ(content->getParentComponent(), nullptr);

    // The slot was emptied: the next dialog shows nothing.
    Run([](VyDialogView& view) {
        EXPECT_EQ(view.GetComponent()->getNumChildComponents(), 0);
        return true;
    });
    // The dialog gave the component back, so the test still owns it and deletes it.
    delete content;
}

// The first call hands the component back and removes it from its parent; the second finds
// nothing. The dialog then closes with nothing left to detach, which must work too.
TEST_F(VyDialogViewTest, DetachingTwiceGivesTheComponentThenNull)
{
    juce::Component content;
    VyDialogView::SetNextDialogComponent(&content);
    Run([&content](VyDialogView& view) {
        view.GetComponent();
        EXPECT_EQ(view.DetachDialogComponent(), &content);
        EXPECT_EQ(view.DetachDialogComponent(), nullptr);
        EXPECT_EQ(content.getParentComponent(), nullptr);
        return true;
    });
}

TEST_F(VyDialogViewTest, OpeningTheDialogShowsTheComponent)
{
    // The host sizes the dialog's views as it opens it: the main panel exists before the run.
    juce::Component content;
    VyDialogView::SetNextDialogComponent(&content);
    EXPECT_EQ(Run([&content](VyDialogView& view) {
                  // A missing panel and a component without a parent would compare equal below, so
                  // null is ruled out separately.
                  EXPECT_NE(view.GetMainPanel(), nullptr);
                  return content.getParentComponent() == view.GetMainPanel();
              }),
              1);
    // The component is a local of the test, so closing must have let go of it by now.
    EXPECT_EQ(content.getParentComponent(), nullptr);
}

} // namespace
} // namespace panelhosttest
