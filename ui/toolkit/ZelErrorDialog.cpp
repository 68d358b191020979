#include "ui/toolkit/ZelErrorDialog.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/VyFonts.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <fmt/xchar.h>

#include <algorithm>

namespace
{
constexpr int kWidth = 600;
constexpr int kHeightCollapsed = 160;
constexpr int kHeightExpanded = 350;

juce::String ToJuce(const std::wstring& text)
{
    return juce::String(text.c_str());
}

// The warning sign: a rounded triangle with the "!" cut out (even-odd), partly outside the dialog.
juce::Path WarningSign()
{
    juce::Path triangle;
    triangle.addTriangle(48.0f, -12.0f, 108.0f, 108.0f, -12.0f, 108.0f);
    juce::Path sign = triangle.createPathWithRoundedCorners(5.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(BoldFont(108.0f), "!", -12.0f, -12.0f, 120.0f, 120.0f, juce::Justification::centred, 1);
    juce::Path mark;
    glyphs.createPath(mark);
    sign.addPath(mark);
    sign.setUsingNonZeroWinding(false);
    return sign;
}
} // namespace

ZelErrorDialog::ZelErrorDialog(int code, const std::wstring& message, const std::vector<ZelErrorInfo>& details)
    : VyJuceDialogComponent(1)
{
    const std::wstring labelText = fmt::format(L"{:d} {}", code, message);
    errorLabel_ = std::make_unique<ZelLabel>("ErrorLabel", ToJuce(labelText));
    errorLabel_->setFont(BoldFont(18.0f));
    errorLabel_->setJustificationType(juce::Justification::top);
    addAndMakeVisible(*errorLabel_);

    std::wstring developerText = labelText;
    for (const ZelErrorInfo& detail : details)
    {
        if (!developerText.empty())
            developerText += L"\n\n";
        developerText += detail.GetText();
    }
    developerInfo_ = std::make_unique<ZelTextEditor>("DeveloperInfoText", 0);
    developerInfo_->setMultiLine(true, true);
    developerInfo_->setText(ToJuce(developerText), false);
    addChildComponent(*developerInfo_);

    moreInfo_ = std::make_unique<juce::TextButton>(ToJuce(Translate(L"More Info")));
    moreInfo_->setWantsKeyboardFocus(false);
    moreInfo_->addListener(this);
    addChildComponent(*moreInfo_);
    moreInfo_->setVisible(!details.empty());

    setSize(kWidth, kHeightCollapsed);
}

ZelErrorDialog::~ZelErrorDialog()
{
    moreInfo_->removeListener(this);
}

ZelLabel& ZelErrorDialog::GetErrorLabel() const
{
    return *errorLabel_;
}

ZelTextEditor& ZelErrorDialog::GetDeveloperInfo() const
{
    return *developerInfo_;
}

juce::TextButton& ZelErrorDialog::GetMoreInfoButton() const
{
    return *moreInfo_;
}

void ZelErrorDialog::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0x55FF5555));
    g.fillPath(WarningSign());
}

void ZelErrorDialog::resized()
{
    // The base gives its areas in the parent's coordinates; the children are placed in the dialog's.
    juce::Rectangle<int> area = GetContentArea() - getPosition();
    const int labelHeight = std::min(area.getHeight(), 100);
    errorLabel_->setBounds(area.getX() + 120, area.getY(), std::max(area.getWidth() - 240, 0), labelHeight);
    area.removeFromTop(labelHeight);
    area.removeFromTop(std::min(10, area.getHeight()));
    developerInfo_->setBounds(area);

    const juce::Rectangle<int> strip = GetButtonArea() - getPosition();
    moreInfo_->setBounds(strip.withWidth(std::min(80, strip.getWidth())));
    VyJuceDialogComponent::resized();
}

void ZelErrorDialog::buttonClicked(juce::Button* button)
{
    if (button != moreInfo_.get())
    {
        VyJuceDialogComponent::buttonClicked(button);
        return;
    }
    const bool show = !developerInfo_->isVisible();
    developerInfo_->setVisible(show);
    moreInfo_->setButtonText(ToJuce(Translate(show ? L"Less Info" : L"More Info")));
    setSize(kWidth, show ? kHeightExpanded : kHeightCollapsed);
}
