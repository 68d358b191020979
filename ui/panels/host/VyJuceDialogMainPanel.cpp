/*
 * Stretches a borrowed component over the panel and can release it again before the panel's
 * destructor deletes its children.
 */
#include "ui/panels/host/VyJuceDialogMainPanel.h"

VyJuceDialogMainPanel::VyJuceDialogMainPanel(VyDialogView*, juce::Component* dialogComponent)
    : dialogComponent_(dialogComponent)
{
    setOpaque(true);
    if (dialogComponent_ != nullptr)
        addAndMakeVisible(dialogComponent_);
}

VyJuceDialogMainPanel::~VyJuceDialogMainPanel()
{
    deleteAllChildren();
}

juce::Component* VyJuceDialogMainPanel::DetachDialogComponent()
{
    juce::Component* component = dialogComponent_;
    if (component != nullptr)
        removeChildComponent(component);
    // Once cleared, later resizes leave the released component alone and a second call returns
    // null.
    dialogComponent_ = nullptr;
    return component;
}

void VyJuceDialogMainPanel::resized()
{
    if (dialogComponent_ != nullptr)
        dialogComponent_->setSize(getWidth(), getHeight());
}
