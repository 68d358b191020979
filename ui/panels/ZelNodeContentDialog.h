#pragma once
// The dialog in which the user writes the text of one content node.

#include "ui/toolkit/VyJuceDialogComponent.h"

#include <memory>

class ZelTextEditor;

/**
    OK and Cancel under a label "lblNodeContent" (24 px high) and a multi-line, word-wrapping editor
    "teNodeContent" in which Return starts a new line, stacked in the content area; 440 x 330.
    Message thread only; not copyable.
*/
class ZelNodeContentDialog : public VyJuceDialogComponent
{
public:
    ZelNodeContentDialog();
    ~ZelNodeContentDialog() override;

    void SetLabelText(const juce::String& text);
    void SetText(const juce::String& text);
    juce::String GetText() const;

    juce::Label& GetLabel();
    ZelTextEditor& GetEditor();

    void resized() override;

private:
    std::unique_ptr<juce::Label> label_;
    std::unique_ptr<ZelTextEditor> editor_;

    JUCE_DECLARE_NON_COPYABLE(ZelNodeContentDialog)
};
