// The toolkit's windows while a server call keeps the main thread: keys typed into a toolkit window
// before the call's busy state shows (the progress bars' delay) reach it after the call; keys typed
// once it shows are dropped. The call's age comes from the host's clock, set here.

#include "ui/toolkit/VyBusyToolkit.h"

#include "UiWindowFixture.h"
#include "XKeyEvents.h"
#include "host/idle/HostClock.h"
#include "host/progress/BaseProgressBar.h"
#include "host/progress/BusyScope.h"
#include "host/testing/TestHost.h"
#include "testing/ui/UiTestPump.h"

#include <gtest/gtest.h>

// The toolkit's X connection, after the X headers it is declared with.
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef KeyPress
#undef SIZEOF
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>

namespace
{

using VyBusyToolkitWindowTest = UiWindowFixture;

// The key typed into the editor's window, and taken in by the toolkit's connection (the server
// has sent it there once the connection's round trip returns): where the call's ticks find it.
void Type(juce::TextEditor& editor, unsigned long key)
{
    ASSERT_TRUE(SendXKey(editor, key));
    XSync(juce::XWindowSystem::getInstance()->getDisplay(), False);
}

TEST_F(VyBusyToolkitWindowTest, KeysTypedBeforeTheBusyStateShowsReachTheWindowAfterTheCall)
{
    hs::TestHost host;
    InstallBusyToolkitHooks();
    juce::TextEditor editor;
    editor.setBounds(100, 100, 200, 40);
    editor.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    editor.setVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return editor.isShowing(); }, 3000));
    ASSERT_TRUE(FocusXWindowOf(editor));
    editor.grabKeyboardFocus();
    PumpMessages(50);

    hs::HostClock& clock = *hs::HostClock::Running();
    clock.UseFakeTime(5000);
    {
        hs::BusyScope call("Call", "Waiting");
        Type(editor, 'a');
        call.Tick(); // quiet
        clock.Advance(static_cast<hs::uint64>(hs::BusyScope::kQuiet.count()));
        Type(editor, 'b');
        call.Tick(); // no busy state yet
        clock.Advance(static_cast<hs::uint64>(hs::BaseProgressBar::kShowDelay.count()));
        call.Tick(); // the busy state shows: "a" and "b" are held
        Type(editor, 'c');
        call.Tick(); // blocked
        EXPECT_EQ(editor.getText(), "") << "nothing reaches the window during the call";
    }
    EXPECT_TRUE(PumpUntil([&] { return editor.getText() == "ab"; }, 5000)) << editor.getText();
    PumpMessages(50);
    EXPECT_EQ(editor.getText(), "ab");
    RemoveBusyToolkitHooks();
    editor.removeFromDesktop();
}

} // namespace
