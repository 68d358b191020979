#pragma once
// The modal dialog of an error: its code and message, and the details on request.

#include "session/ZelErrorInfo.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <memory>
#include <string>
#include <vector>

class ZelLabel;
class ZelTextEditor;

/**
    An OK-only dialog, 600 x 160: a warning sign at the top left, the label "<code> <message>"
    (component "ErrorLabel") and, with details, the "More Info" button that shows and hides the
    developer text (component "DeveloperInfoText": the label text and each detail, separated by
    blank lines) and grows the dialog to 600 x 350. Message thread only.
*/
class ZelErrorDialog : public VyJuceDialogComponent
{
public:
    ZelErrorDialog(int code, const std::wstring& message, const std::vector<ZelErrorInfo>& details);
    ~ZelErrorDialog() override;

    ZelLabel& GetErrorLabel() const;
    ZelTextEditor& GetDeveloperInfo() const;
    juce::TextButton& GetMoreInfoButton() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    std::unique_ptr<ZelLabel> errorLabel_;
    std::unique_ptr<ZelTextEditor> developerInfo_;
    std::unique_ptr<juce::TextButton> moreInfo_;
};
