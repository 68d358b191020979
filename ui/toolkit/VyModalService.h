#pragma once
// The one seam through which the toolkit runs anything modal: dialogs, alert boxes, popup menus.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

class VyJuceDialogComponent;

/** One button of an alert box: its text, the result it gives and its shortcut key. */
struct VyAlertButton
{
    juce::String text;
    int result = 0;
    juce::KeyPress key;
};

/** What an alert box shows. The icon kind is the program's (1 question, 2 warning, 3 information,
    any other value none); the title and message are already translated, the button texts too. */
struct VyAlertRequest
{
    int iconKind = 0;
    juce::String title;
    juce::String message;
    std::optional<juce::String> textBlock;
    // A one-line text field named "text" with this initial text.
    std::optional<juce::String> textField;
    std::vector<VyAlertButton> buttons;
};

/** How an alert box ended: the result of the pressed button (0 for any other dismissal) and the
    text field's contents (empty without a field). */
struct VyAlertResult
{
    int result = 0;
    juce::String fieldText;
};

/**
    Runs modal user interaction. RunModalDialog, the message functions and the synchronous popup
    menus of the toolkit call the installed service and nothing else, so tests can answer every
    dialog without a window. The default service runs real JUCE modal loops on the message thread.
*/
class VyModalService
{
public:
    virtual ~VyModalService() = default;

    /** Runs the dialog modally under the title; returns 1 when accepted, 0 otherwise. The dialog is
        not deleted. */
    virtual int RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool resizable) = 0;
    /** Shows an alert box and waits for it. */
    virtual VyAlertResult RunAlert(const VyAlertRequest& request) = 0;
    /** Shows the menu and waits; returns the chosen item id, 0 when nothing was chosen. */
    virtual int ShowMenu(const juce::PopupMenu& menu) = 0;
};

/** The installed service (the default one until another is installed). Message thread only. */
VyModalService& GetModalService();

/** Installs the service (not owned; null reinstalls the default) and returns the one installed
    before, which the caller puts back when it is done. */
VyModalService* InstallModalService(VyModalService* service);
