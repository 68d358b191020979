/*
 * Carries a dialog's component from a process-wide slot into the panel that the base view hosts,
 * and gives it back on request.
 */
#include "ui/panels/host/VyDialogView.h"

#include "ui/panels/host/VyJuceDialogMainPanel.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyDialogView, kVyDialogViewImpl);

namespace
{
juce::Component* nextDialogComponent = nullptr;
}

VyDialogView::VyDialogView(hs::IPMUnknown* boss) : JuceView(boss) {}

VyDialogView::~VyDialogView() = default;

void VyDialogView::SetNextDialogComponent(juce::Component* component)
{
    nextDialogComponent = component;
}

JuceIDPanel* VyDialogView::CreateComponent()
{
    if (nextDialogComponent != nullptr)
    {
        // The view keeps its own pointer because the slot is emptied at once, which stops a second
        // dialog view from picking up the same component.
        dialogComponent_ = nextDialogComponent;
        nextDialogComponent = nullptr;
    }
    auto* panel = new VyJuceDialogMainPanel(this, dialogComponent_);
    mainPanel_ = panel;
    return panel;
}

juce::Component* VyDialogView::DetachDialogComponent()
{
    dialogComponent_ = nullptr;
    // The safe pointer reads null once the base has deleted the panel.
    if (auto* panel = mainPanel_.getComponent())
        return panel->DetachDialogComponent();
    return nullptr;
}
