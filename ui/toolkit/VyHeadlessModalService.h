#pragma once
// The modal service of a host that runs without a display: the host answers, from its script.

#include "ui/toolkit/VyModalService.h"

/**
    Hands every alert box to the host's modal alert (journaled by the host with the text and the
    answer; the answer comes from the host's alert script, else the default button), so a headless
    host can be driven from a script. The alert's message (and its text block, on a line of its own)
    is the alert's text; its first three buttons are the alert's buttons; the default button is the
    one whose key is Return, else the first. An answer outside the buttons shown counts as the
    default. A text field keeps its initial text.

    A dialog component is not shown: the run is journaled ("dialog: headless <title>") and ends as
    the script's next value says: 1 accepts it (the dialog's accept result), anything else, or an
    exhausted script, cancels it (its close result). A menu is
    journaled ("menu: headless") and chooses nothing. Message thread only.
*/
class VyHeadlessModalService : public VyModalService
{
public:
    int RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool resizable) override;
    VyAlertResult RunAlert(const VyAlertRequest& request) override;
    int ShowMenu(const juce::PopupMenu& menu) override;
};
