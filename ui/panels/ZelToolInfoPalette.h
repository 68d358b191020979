#pragma once
// The tool-information palette: a read-only dump of the system data of the selection.

#include <juce_gui_basics/juce_gui_basics.h>

#include "host/base/UIDRef.h"
#include "ui/toolkit/JuceIDPanel.h"
#include "ui/toolkit/VyPostInit.h"

namespace hs {
class IPMUnknown;
}

/**
    Shows, as read-only text, the system data of what is selected: the tag of a text selection, else
    the records of the selected frames followed by the box tag, else the record of the current page.
    A palette made while a document is open shows its selection at once.
    While the editor is empty it shows the translated "(nothing selected)", dimmed, in the theme's
    text colour. Only one palette lives at a time (GetInstance, null while there is none). Starts disabled;
    post-initialisation enables it and its editor outside local mode. Message thread only; not
    copyable.
*/
class ZelToolInfoPalette : public JuceIDPanel, public VyPostInit
{
public:
    ZelToolInfoPalette();
    ~ZelToolInfoPalette() override;

    static ZelToolInfoPalette* GetInstance();

    /** The selection observer's report: the front document (null when none) and its abstract
        selection (may be null). Replaces the editor's text, with change notification. */
    void ShowSelection(const hs::UIDRef& document, hs::IPMUnknown* selection);
    /** Empties the editor (no front document). */
    void Clear();

    juce::TextEditor& GetEditor() { return editor_; }

    // JuceIDPanel: at least 140 by 50.
    juce::Point<int> ConstrainSize(int width, int height) override;
    void resized() override;

    // VyPostInit
    void PostInit() override;

    /** Takes the hint's colour from the new look and feel. */
    void lookAndFeelChanged() override;

private:
    void ShowEmptyHint();

    juce::TextEditor editor_;

    JUCE_DECLARE_NON_COPYABLE(ZelToolInfoPalette)
};
