/*
 * Builds a label above a text editor inside the standard dialog and passes text to and from them;
 * both parts exist from construction to destruction, so the accessors dereference them unchecked.
 */
#include "ui/panels/ZelNodeContentDialog.h"

#include "ui/toolkit/ZelTextEditor.h"

ZelNodeContentDialog::ZelNodeContentDialog() : VyJuceDialogComponent(3)
{
    label_ = std::make_unique<juce::Label>("lblNodeContent");
    addAndMakeVisible(*label_);
    editor_ = std::make_unique<ZelTextEditor>("teNodeContent", 0);
    editor_->setMultiLine(true, true);
    editor_->setReturnKeyStartsNewLine(true);
    addAndMakeVisible(*editor_);
    // Comes last because a size change calls resized, which lays out the parts only once both
    // exist.
    setSize(440, 330);
}

ZelNodeContentDialog::~ZelNodeContentDialog()
{
    editor_.reset();
    label_.reset();
}

void ZelNodeContentDialog::SetLabelText(const juce::String& text)
{
    label_->setText(text, juce::dontSendNotification);
}

void ZelNodeContentDialog::SetText(const juce::String& text)
{
    editor_->setText(text, false);
}

juce::String ZelNodeContentDialog::GetText() const
{
    return editor_->getText();
}

juce::Label& ZelNodeContentDialog::GetLabel()
{
    return *label_;
}

ZelTextEditor& ZelNodeContentDialog::GetEditor()
{
    return *editor_;
}

void ZelNodeContentDialog::resized()
{
    // setSize in the constructor may come before every part exists.
    if (label_ != nullptr && editor_ != nullptr)
    {
        juce::Rectangle<int> area = GetContentArea();
        // Cuts the label's strip off the area, so the editor gets the rest: a content area 300
        // high leaves it 276.
        label_->setBounds(area.removeFromTop(24));
        editor_->setBounds(area);
    }
    VyJuceDialogComponent::resized();
}
