#pragma once
// The toolkit's file chooser for opening files, waiting as the host's dialogs wait.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    Asks for one or several existing files in the toolkit's file browser dialog, starting in the
    folder and showing the files that match the patterns (e.g. "*.indl"). The dialog waits in the
    host's nested loop when the host can wait so (WaitForModalState: the loop sleeps until an event
    comes), else in the toolkit's own modal loop. Its name field has the keyboard focus and takes
    typing while at most one file is selected in the list: a typed name (relative to the folder
    shown, or a whole path) is the file chosen; with several selected it shows their names. Return
    on a name that exists, the Open button or a double click chooses; Escape or Cancel chooses
    nothing (an empty list), as does the host's stop. Message thread only.
*/
std::vector<juce::File> ChooseFilesToOpen(const juce::String& title, const juce::File& folder, const juce::String& patterns);
