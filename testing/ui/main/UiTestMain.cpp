// The main of the test programs of JUCE components: JUCE's GUI support lives for the whole run and
// the test's main thread is JUCE's message thread, as the host's main thread is in the plug-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "testing/ui/XErrorHandling.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    InstallLenientXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceGui;
    return RUN_ALL_TESTS();
}
