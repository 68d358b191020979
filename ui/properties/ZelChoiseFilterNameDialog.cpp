/*
 * Asks for a filter name in a labelled text field, starting from a given name, and refuses an
 * empty one with a message.
 */
#include "ui/properties/ZelChoiseFilterNameDialog.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/VyMessageBoxes.h"

ZelChoiseFilterNameDialog::ZelChoiseFilterNameDialog(const std::wstring& initialName)
    : VyJuceDialogComponent(3),
      label_("lbTemplateName", juce::String(Translate(L"Filter Name:").c_str())),
      editor_("teTemplateName", 0)
{
    addAndMakeVisible(label_);
    addAndMakeVisible(editor_);
    editor_.setText(juce::String(initialName.c_str()), false);
    layout_.AddRow(label_, editor_);
    // Comes last because setting the size calls resized, which lays out the row added above.
    setSize(340, 100);
}

ZelChoiseFilterNameDialog::~ZelChoiseFilterNameDialog() = default;

std::wstring ZelChoiseFilterNameDialog::GetName() const
{
    return editor_.getText().toWideCharPointer();
}

bool ZelChoiseFilterNameDialog::Validate()
{
    // The text is tested untrimmed, so a single blank counts as a name.
    if (!editor_.getText().isEmpty())
        return true;
    ShowMessageBox(2, juce::String(Translate(L"Zel").c_str()),
                   juce::String(Translate(L"You should write the name of the filter to save.").c_str()));
    return false;
}

void ZelChoiseFilterNameDialog::resized()
{
    layout_.PerformLayout(GetContentArea());
    VyJuceDialogComponent::resized();
}
