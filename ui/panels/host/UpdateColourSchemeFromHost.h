#pragma once
// Keeps the JUCE colours in step with the brightness of the host's interface.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/**
    The colour-scheme follower. Reads the host's interface colour 3 (0xRRGGBB from the high byte of
    each 16-bit component); on its first run, and later only when that colour changed since the last
    run, installs the matching scheme (SelectHostColourScheme) in the default look and feel (a
    ZelLookAndFeel; any other is left alone), refreshes its colours and tells every top-level
    component, last to first. Without the host's interface-colour service it does nothing. Runs on
    the host's main thread: the first JucePanelView and every idle pass call it.
*/
void UpdateColourSchemeFromHost();

/** Whether the follower has run once in this process. */
bool HasColourSchemeFollowerRun();

/** The scheme number for a host colour 0xRRGGBB, compared unsigned and strictly: above 0xD55554 1
    (light), above 0x868686 2 (medium light), above 0x42C2C2 3 (medium dark), else 4 (dark). */
int SelectHostColourScheme(std::uint32_t hostColour);

/** The colours of scheme 1 (light) to 4 (dark); numbers outside 1 to 4 give the dark scheme. */
const juce::LookAndFeel_V4::ColourScheme& GetHostColourScheme(int number);
