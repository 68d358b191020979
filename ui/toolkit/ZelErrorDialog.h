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
    "ErrorLabel", bold, wrapped between words), under it the advice when given (what the user can
    do, in plain words) and, with details, the "More Info" button that shows and hides the developer
    text (component "DeveloperInfoText", read-only: "<code> <message>" and each detail, separated by
    blank lines). An empty message shows the code ("Error <code>"). The dialog is as wide as the
    text's longest line needs (380 to 600) and as high as its wrapped text; a text higher than the
    dialog may grow scrolls in its own area. Shown, the details widen the dialog to 600 and add 190.
    Message thread only.
*/
class ZelErrorDialog : public VyJuceDialogComponent
{
public:
    ZelErrorDialog(int code, const std::wstring& message, const std::vector<ZelErrorInfo>& details,
                   const std::wstring& advice = {});
    ~ZelErrorDialog() override;

    ZelLabel& GetErrorLabel() const;
    /// The area that shows the label: it scrolls when the text is higher than the dialog may grow.
    juce::Viewport& GetMessageArea() const;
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
    std::unique_ptr<juce::Viewport> messageArea_;
    std::unique_ptr<ZelTextEditor> developerInfo_;
    std::unique_ptr<juce::TextButton> moreInfo_;
    // The size without the details.
    int width_ = 0;
    int collapsedHeight_ = 0;
};
