#pragma once
// The JUCE panel of a host dialog, showing the dialog's component.

#include "ui/toolkit/JuceIDPanel.h"

class VyDialogView;

/**
    The component a VyDialogView hosts: an opaque panel holding the dialog's component (not owned)
    over its whole area. The dialog's controller detaches the component as the dialog closes;
    whatever is still attached when the panel dies is deleted with it. Message thread only.
*/
class VyJuceDialogMainPanel : public JuceIDPanel
{
public:
    /** Adds the dialog component, when there is one, as a visible child on top. */
    VyJuceDialogMainPanel(VyDialogView* view, juce::Component* dialogComponent);
    /** Deletes every child still attached. */
    ~VyJuceDialogMainPanel() override;

    /** Removes the dialog component from the panel and returns it; null when none is attached. */
    juce::Component* DetachDialogComponent();
    juce::Component* GetDialogComponent() const { return dialogComponent_; }

    void resized() override;

private:
    juce::Component* dialogComponent_;
};
