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
    An OK-only dialog: the whole warning sign at the top left, beside it the message (component
    "ErrorLabel", bold, wrapped between words) and, with details, the "More Info" button that shows
    and hides the developer text (component "DeveloperInfoText", read-only: "<code> <message>" and
    each detail, separated by blank lines). The dialog is as wide as the message's longest line
    needs (380 to 600) and as high as its wrapped text; shown, the details widen it to 600 and add
    190. Message thread only.
*/
class ZelErrorDialog : public VyJuceDialogComponent
{
public:
    ZelErrorDialog(int code, const std::wstring& message, const std::vector<ZelErrorInfo>& details);
    ~ZelErrorDialog() override;

    ZelLabel& GetErrorLabel() const;
    ZelTextEditor& GetDeveloperInfo() const;
    juce::TextButton& GetMoreInfoButton() const;

    /// Where the warning sign is drawn, whole, in the dialog's coordinates.
    static juce::Rectangle<int> GetSignBox();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    /// The height of the message wrapped in the width.
    int GetMessageHeight(int width) const;

    std::unique_ptr<ZelLabel> errorLabel_;
    std::unique_ptr<ZelTextEditor> developerInfo_;
    std::unique_ptr<juce::TextButton> moreInfo_;
    // The size without the details.
    int width_ = 0;
    int collapsedHeight_ = 0;
};
