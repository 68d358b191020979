#pragma once
// The modal service that runs real JUCE windows and menus.

#include "ui/toolkit/VyModalService.h"

/** Runs dialogs in a JUCE dialog window, alert boxes as JUCE alert windows with the native title
    bar, and menus with PopupMenu::show, each in a modal loop on the message thread, during which the
    host's nested dispatches run (VyModalLoopScope). Once the host has seen a stop signal nothing is
    shown: a dialog answers its close result (cancelled), an alert its Escape button (Cancel, No) or
    else 0, a menu chooses nothing; a stop signal during a loop ends it the same way
    (EndAllModalLoops, called by the host). */
class VyDefaultModalService : public VyModalService
{
public:
    int RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool resizable) override;
    VyAlertResult RunAlert(const VyAlertRequest& request) override;
    int ShowMenu(const juce::PopupMenu& menu) override;
};
