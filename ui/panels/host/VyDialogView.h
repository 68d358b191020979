#pragma once
// The host control view of a JUCE dialog.

#include "ui/panels/host/JuceView.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VyJuceDialogMainPanel;

/**
    The view (widget 0x186217) of a host dialog that shows a JUCE component. The code that opens the
    dialog puts its component into the process-wide slot (SetNextDialogComponent) before the host
    creates the dialog; the view takes it, clearing the slot, when it creates its main panel, which
    shows it for the life of the dialog. As the dialog closes its controller detaches the component,
    so that it outlives the panel for its owner. Host main thread only.
*/
class VyDialogView : public JuceView
{
public:
    explicit VyDialogView(hs::IPMUnknown* boss);
    ~VyDialogView() override;

    /** The component the next dialog view shows (not owned); null empties the slot. */
    static void SetNextDialogComponent(juce::Component* component);

    /** Forgets the dialog component and detaches it from the main panel; returns it, or null when
        none was attached. */
    juce::Component* DetachDialogComponent();
    VyJuceDialogMainPanel* GetMainPanel() const { return mainPanel_.getComponent(); }

protected:
    JuceIDPanel* CreateComponent() override;

private:
    juce::Component* dialogComponent_ = nullptr;
    // Owned by the base as its hosted component.
    juce::Component::SafePointer<VyJuceDialogMainPanel> mainPanel_;
};
