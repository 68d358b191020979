#pragma once
// The modal service that runs real JUCE windows and menus.

#include "ui/toolkit/VyModalService.h"

/** Runs dialogs in a JUCE dialog window, alert boxes as JUCE alert windows with the native title
    bar, and menus with PopupMenu::show, each in a modal loop on the message thread. */
class VyDefaultModalService : public VyModalService
{
public:
    int RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool resizable) override;
    VyAlertResult RunAlert(const VyAlertRequest& request) override;
    int ShowMenu(const juce::PopupMenu& menu) override;
};
