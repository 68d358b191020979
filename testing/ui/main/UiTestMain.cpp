// The main of the test programs of JUCE components: JUCE's GUI support lives for the whole run and
// the test's main thread is JUCE's message thread, as the host's main thread is in the plug-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "testing/runner/EachTestInItsOwnProcess.h"
#include "testing/ui/XErrorHandling.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    // JUCE starts in the process that runs the tests, after any fork.
    return RunEachTestInItsOwnProcess([] {
        InstallLenientXErrorHandler();
        juce::ScopedJuceInitialiser_GUI juceGui;
        const int result = RUN_ALL_TESTS();
        // An animation still running (a drag image fading out after a drop) owns a window of its
        // own; left to JUCE's shut-down it is deleted after the connection to the display has gone.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
        return result;
    });
}
