// The create-EI dialog and the change-stage dialog in windows, filled from the simulated server.

#include "ui/panels/EiStageServerFixture.h"

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/ComboBoxNoReturnKey.h"
#include "ui/panels/ZelChangeStageDialog.h"
#include "ui/panels/ZelCreateEIComponent.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/xvfb/XKeyEvents.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ei_stage_test;
using config_cache_test::FlatAnswer;

// A dialog's window: the look and feel's background under the dialog (not owned).
class StageDialogWindow final : public juce::Component
{
public:
    explicit StageDialogWindow(juce::Component& dialog) : dialog_(dialog)
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(dialog_);
    }
    ~StageDialogWindow() override
    {
        removeChildComponent(&dialog_);
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    }
    void resized() override { dialog_.setBounds(getLocalBounds()); }

    void Show(int width, int height)
    {
        setBounds(100, 100, width, height);
        addToDesktop(0);
        setVisible(true);
    }

private:
    ZelLookAndFeel lookAndFeel_{true};
    juce::Component& dialog_;
};

SimValue StageWindowRow(std::vector<SimValue> items)
{
    return SimValue::Array(std::move(items));
}

class EiStageDialogsWindowTest : public EiStageServerTest
{
protected:
    /** Unit 3's page stages Layout (12), Proof (13), Draft (11) by order, EI stages Writing (21) and
        Done (23); pages 42 and 44 stand at Layout, EIs 7 and 8 at Writing, all movable. */
    void AnswerChangeStageRows()
    {
        TransientData().getCeIdAnswer = 3;
        TransientData().getPrivilegeScopeIdAnswer = 8;
        std::vector<SimValue> unit{I(3), S(L"Daily"), I(102), I(1)};
        for (int element = 4; element <= 15; ++element)
            unit.push_back(I(0));
        server_.SetAnswer(7, ListAnswer({StageWindowRow(std::move(unit))}));
        server_.SetAnswer(145, ListAnswer({StageWindowRow({I(11), S(L"Draft"), I(0), I(30)}),
                                           StageWindowRow({I(12), S(L"Layout"), I(0), I(10)}),
                                           StageWindowRow({I(13), S(L"Proof"), I(0), I(20)})}));
        server_.SetAnswer(168, ListAnswer({StageWindowRow({I(21), S(L"Writing"), I(0), I(0)}),
                                           StageWindowRow({I(23), S(L"Done"), I(0), I(0)})}));
        server_.SetAnswer(275, ListAnswer({StageWindowRow({I(0), I(12), I(13)}), StageWindowRow({I(0), I(12), I(11)})}));
        server_.SetAnswer(276, ListAnswer({StageWindowRow({I(0), I(21), I(23)})}));
        server_.SetAnswer(121, ListAnswer({StageWindowRow({I(42), I(5), I(12), B(false), B(false), S(L"")}),
                                           StageWindowRow({I(44), I(5), I(12), B(false), B(false), S(L"")}),
                                           StageWindowRow({I(7), I(6), I(21), B(false), B(false), S(L"Council budget")}),
                                           StageWindowRow({I(8), I(6), I(21), B(false), B(false), S(L"Weather")})}));
        grantedStagePrivileges = {{104, 12, 3, 8}, {1100, 21, 3, 8}};
    }
};

} // namespace

TEST_F(EiStageDialogsWindowTest, ScreenshotOfTheCreateEiDialogWithAProposedName)
{
    server_.SetAnswer(77, FlatAnswer({StageWindowRow({I(100), S(L"Page")}), StageWindowRow({I(102), S(L"Story")}),
                                      StageWindowRow({I(101), S(L"Advert")})}));
    server_.SetAnswer(76, ListAnswer({StageWindowRow({I(5), S(L"Article")}), StageWindowRow({I(6), S(L"Gallery")})},
                                     {I(5)}));
    for (int ei : {11, 12})
    {
        document_.SetEiInfo(ei, ei, 44, false, false);
        document_.SetEiType(ei, 102);
    }
    ZelCreateEIComponent dialog;
    dialog.SetContext(document_.GetUIDRef(), 44, L"4");
    dialog.GetTypeCombo().setSelectedId(102, juce::sendNotificationSync);
    ASSERT_EQ(dialog.GetSchemaId(), 5);
    ASSERT_EQ(dialog.GetName(), L"Story_3_p4");

    StageDialogWindow window(dialog);
    window.Show(400, 200);
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(window), 400, 200);
    window.removeFromDesktop();
}

TEST_F(EiStageDialogsWindowTest, ScreenshotOfTheChangeStageDialogWithAnOpenStageCombo)
{
    AnswerChangeStageRows();

    ZelChangeStageDialog dialog(kDocumentId, {42, 44}, {7, 8});
    ASSERT_TRUE(dialog.HasRows());
    StageDialogWindow window(dialog);
    window.Show(550, 340);
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    PumpMessages(50);

    auto* cell = dialog.GetPagesTable().getCellComponent(2, 0);
    ASSERT_NE(cell, nullptr) << "the first page row's stage editor";
    auto* combo = dynamic_cast<juce::ComboBox*>(cell->getChildComponent(0));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->getNumItems(), 3);
    // A menu stays open only while the process is in front: the window takes the focus first.
    window.toFront(true);
    PumpUntil([] { return juce::Process::isForegroundProcess(); }, 3000);
    combo->showPopup();
    // The pop-up's window may be made again while messages run: look it up each time.
    const auto findPopup = [&window]() -> juce::Component* {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        {
            juce::Component* shown = juce::Desktop::getInstance().getComponent(i);
            if (shown != &window && shown->isShowing())
                return shown;
        }
        return nullptr;
    };
    ASSERT_TRUE(PumpUntil([&] { return findPopup() != nullptr; }, 3000));
    PumpMessages(100);
    ASSERT_TRUE(combo->isPopupActive());
    juce::Component* popup = findPopup();
    ASSERT_NE(popup, nullptr);
    // The list's three stages in text as large as the box's own (a menu item's text is at most
    // its height less 2, divided by 1.3): not in 9-pixel text under a small box.
    auto* label = dynamic_cast<juce::Label*>(combo->getChildComponent(0));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(popup->getHeight(), 3 * (label->getFont().getHeight() * 1.3f + 2)) << popup->getHeight();

    // The pop-up is a window of its own: draw it over the dialog where it stands on the screen.
    juce::Image composite = RenderComponent(window);
    {
        juce::Graphics g(composite);
        const juce::Point<int> offset = popup->getScreenPosition() - window.getScreenPosition();
        g.drawImageAt(RenderComponent(*popup), offset.x, offset.y);
    }
    juce::ImageComponent picture;
    picture.setImage(composite);
    picture.setBounds(0, 0, composite.getWidth(), composite.getHeight());
    CheckScreenshotFile(SaveComponentSnapshot(picture), 550, 340);
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages(50);
    window.removeFromDesktop();
}

namespace
{
// The change-stage dialog run as the check-in runs it, answered at the keyboard: each row types keys
// at the dialog's window (as X delivers them), waits for what they do, and ends it with one more.
struct StageKeysRow
{
    const char* name;
    // Whether Tab is typed until the first page's stage has the focus, and Down then moves it on.
    bool changeStage;
    // Whether Tab is then typed until "Check In without Changing Stages" has the focus.
    bool toSecondButton;
    unsigned long lastKey;
    int result;
    std::map<int, int> collected;
};

class StageDialogKeys : public EiStageDialogsWindowTest, public ::testing::WithParamInterface<StageKeysRow>
{
};

juce::ComboBox* FirstPageStage(ZelChangeStageDialog& dialog)
{
    juce::Component* cell = dialog.GetPagesTable().getCellComponent(2, 0);
    return cell != nullptr ? dynamic_cast<juce::ComboBox*>(cell->getChildComponent(0)) : nullptr;
}

// Types Tab at the window until the component has the keyboard focus; at most 12 times.
bool TabTo(juce::Component& window, const std::function<juce::Component*()>& target)
{
    for (int i = 0; i < 12; ++i)
    {
        juce::Component* wanted = target();
        if (wanted != nullptr && wanted->hasKeyboardFocus(false))
            return true;
        juce::Component* before = juce::Component::getCurrentlyFocusedComponent();
        if (!SendXKey(window, XK_Tab))
            return false;
        PumpUntil([before] { return juce::Component::getCurrentlyFocusedComponent() != before; }, 2000);
    }
    juce::Component* wanted = target();
    return wanted != nullptr && wanted->hasKeyboardFocus(false);
}
} // namespace

TEST_P(StageDialogKeys, TheKeyboardReachesTheStagesAndBothButtons)
{
    const StageKeysRow& row = GetParam();
    AnswerChangeStageRows();
    ZelChangeStageDialog dialog(kDocumentId, {42, 44}, {7, 8});
    ASSERT_TRUE(dialog.HasRows());
    modal_.reset(); // the dialog runs in a window of its own, in the program's look
    ZelLookAndFeel look(true);
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    dialog.sendLookAndFeelChange();

    bool typed = false;
    ModalResponder responder({[&](juce::Component& window) {
        // However the step ends, the run ends: a window still open then is closed as cancelled.
        const juce::Component::SafePointer<juce::Component> shown(&window);
        const struct EndRun
        {
            const juce::Component::SafePointer<juce::Component>& window;
            ~EndRun()
            {
                if (window != nullptr && window->isCurrentlyModal(false))
                    window->exitModalState(-1);
            }
        } endRun{shown};
        if (!PumpUntil([&] { return dialog.GetOkButton()->hasKeyboardFocus(false); }, 3000))
            return ADD_FAILURE() << "the first button does not have the focus";
        if (row.changeStage)
        {
            if (!TabTo(window, [&] { return FirstPageStage(dialog); }))
                return ADD_FAILURE() << "Tab does not reach the first page's stage";
            SendXKey(window, XK_Down);
            if (!PumpUntil([&] { return dialog.GetPageStage(0) == 13; }, 3000))
                return ADD_FAILURE() << "Down did not move the stage on";
            if (std::string(row.name) == "StageChangedReturn")
                CheckScreenshotFile(SaveComponentSnapshot(window), window.getWidth(), window.getHeight());
        }
        if (row.toSecondButton && !TabTo(window, [&] { return dialog.GetCancelButton(); }))
            return ADD_FAILURE() << "Tab does not reach the second button";
        typed = SendXKey(window, row.lastKey);
        PumpUntil([&] { return !window.isCurrentlyModal(false); }, 3000);
    }});
    const int result = RunModalDialog(dialog, L"Check In \"812.indd\"", false);

    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    dialog.sendLookAndFeelChange();
    ASSERT_TRUE(typed);
    EXPECT_EQ(result, row.result);
    std::map<int, int> pages;
    dialog.CollectPageStageChanges(pages);
    EXPECT_EQ(pages, row.collected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageDialogKeys,
    ::testing::Values(StageKeysRow{"StageChangedReturn", true, false, XK_Return, 1, {{42, 13}}},
                      StageKeysRow{"StageChangedEscape", true, false, XK_Escape, 0, {{42, 13}}},
                      StageKeysRow{"StageChangedSpaceOnTheSecondButton", true, true, XK_space, 0, {{42, 13}}},
                      StageKeysRow{"SpaceOnTheFirstButton", false, false, XK_space, 1, {}}),
    [](const ::testing::TestParamInfo<StageKeysRow>& info) { return std::string(info.param.name); });
