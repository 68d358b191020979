#include "ui/toolkit/VyUserActionWatcher.h"

#include "UiWindowFixture.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ZelErrorDialog.h"
#include "ui/toolkit/ZelErrorManager.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using VyUserActionWatcherWindowTest = UiWindowFixture;

// Press and release in the window through its peer, as the pointer would.
void PressIn(juce::Component& window)
{
    juce::ComponentPeer* peer = window.getPeer();
    ASSERT_NE(nullptr, peer);
    const juce::Point<float> position(20.0f, 20.0f);
    juce::Desktop::setMousePosition(window.localPointToGlobal(position.toInt()));
    PumpMessages(20);
    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position,
                           juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, now);
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(), 0.0f, 0.0f,
                           now + 30);
    PumpMessages(20);
}

// The same error again right after its dialog closed is only logged; a press in a window of the
// toolkit after the close lets it show again, and only a press after a close counts: the watcher
// stops watching at the first one.
TEST_F(VyUserActionWatcherWindowTest, APressAfterADialogClosedLetsTheSameErrorShowAgain)
{
    juce::Component window;
    window.setBounds(100, 100, 200, 120);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return window.isShowing(); }, 3000));

    ScriptedModalService service;
    VyUserActionWatcher watcher;
    ZelErrorManager manager;
    manager.SetRepeatWindow(std::chrono::minutes(1));
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        service.AnswerDialog([&](VyJuceDialogComponent& dialog) {
            ++shown;
            ScriptedModalService::PressButton(dialog, "btOk");
        });

    const auto report = [&] { manager.ShowError(3, L"Could not lock page", {ZelErrorInfo(3, L"page 3101")}); };
    report();
    report(); // no action since the close: logged only
    EXPECT_EQ(shown, 1);
    PressIn(window);
    report(); // a retry after a press: shown
    EXPECT_EQ(shown, 2);
    report(); // closed again, nothing done since
    EXPECT_EQ(shown, 2);
    PressIn(window);
    PressIn(window);
    report();
    report();
    EXPECT_EQ(shown, 3);

    window.removeFromDesktop();
}
} // namespace
