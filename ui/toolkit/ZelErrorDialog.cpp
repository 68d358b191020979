#include "ui/toolkit/ZelErrorDialog.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/VyFonts.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <fmt/xchar.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kMargin = 10;
// The warning sign's box at the top left, and the gap between it and the text.
constexpr int kSignSize = 64;
constexpr int kSignGap = 14;
// The dialog's width: wide enough for a short message on one line, at most that of the details.
constexpr int kMinWidth = 380;
constexpr int kMaxWidth = 600;
// The height the details take when shown.
constexpr int kDetailsHeight = 190;
// A higher text scrolls in an area of this height.
constexpr int kMaxMessageHeight = 480;
constexpr int kButtonStrip = 44;
constexpr float kMessageFontHeight = 18.0f;

juce::String ToJuce(const std::wstring& text)
{
    return juce::String(text.c_str());
}

// The message laid out in the width, lines broken between words (a word wider than the whole
// width alone is broken inside).
juce::TextLayout MessageLayout(const juce::String& text, const juce::Font& font, juce::Colour colour, float width)
{
    juce::AttributedString attributed;
    attributed.setWordWrap(juce::AttributedString::WordWrap::byWord);
    attributed.setJustification(juce::Justification::topLeft);
    attributed.append(text, font, colour);
    juce::TextLayout layout;
    layout.createLayout(attributed, std::max(width, 1.0f));
    return layout;
}

// A label whose text wraps between words over as many lines as its height holds; its height is
// set to the text's by the dialog.
class WrappingLabel final : public ZelLabel
{
public:
    using ZelLabel::ZelLabel;

    void paint(juce::Graphics& g) override
    {
        MessageLayout(getText(), getFont(), findColour(juce::Label::textColourId), static_cast<float>(getWidth()))
            .draw(g, getLocalBounds().toFloat());
    }
};

// The warning sign: a rounded triangle with the "!" cut out (even-odd), laid out in a 120 x 120
// box and scaled whole into the dialog's sign box.
juce::Path WarningSign(juce::Rectangle<float> box)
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
    sign.applyTransform(sign.getTransformToScaleToFit(box, true));
    return sign;
}
} // namespace

ZelErrorDialog::ZelErrorDialog(int code, const std::wstring& message, const std::vector<ZelErrorInfo>& details,
                               const std::wstring& advice)
    : VyJuceDialogComponent(1)
{
    // What failed, in the words of the message (the code when there are none), then what to do; the
    // code goes with the technical details.
    std::wstring shown = message.empty() ? Translate(L"Error ") + std::to_wstring(code) : message;
    if (!advice.empty())
        shown += L"\n\n" + advice;
    errorLabel_ = std::make_unique<WrappingLabel>("ErrorLabel", ToJuce(shown));
    errorLabel_->setFont(BoldFont(kMessageFontHeight));
    errorLabel_->setJustificationType(juce::Justification::top);
    errorLabel_->setBorderSize(juce::BorderSize<int>(0));
    messageArea_ = std::make_unique<juce::Viewport>("MessageArea");
    messageArea_->setViewedComponent(errorLabel_.get(), false);
    messageArea_->setScrollBarsShown(true, false);
    addAndMakeVisible(*messageArea_);

    std::wstring developerText = fmt::format(L"{:d} {}", code, message);
    for (const ZelErrorInfo& detail : details)
    {
        if (!developerText.empty())
            developerText += L"\n\n";
        developerText += detail.GetText();
    }
    developerInfo_ = std::make_unique<ZelTextEditor>("DeveloperInfoText", 0);
    developerInfo_->setMultiLine(true, true);
    developerInfo_->setReadOnly(true);
    developerInfo_->setText(ToJuce(developerText), false);
    addChildComponent(*developerInfo_);

    moreInfo_ = std::make_unique<juce::TextButton>(ToJuce(Translate(L"More Info")));
    moreInfo_->setWantsKeyboardFocus(false);
    moreInfo_->addListener(this);
    addChildComponent(*moreInfo_);
    moreInfo_->setVisible(!details.empty());

    // As wide as the text's longest line needs, within the limits; as high as its wrapped text.
    float longest = 0.0f;
    for (const juce::String& line : juce::StringArray::fromLines(errorLabel_->getText()))
        longest = std::max(longest, errorLabel_->getFont().getStringWidthFloat(line));
    const int textLeft = kMargin + kSignSize + kSignGap;
    width_ = std::clamp(textLeft + static_cast<int>(std::ceil(longest)) + 2 + kMargin, kMinWidth, kMaxWidth);
    const int textHeight = std::min(GetMessageHeight(width_ - textLeft - kMargin), kMaxMessageHeight);
    collapsedHeight_ = kMargin + std::max(kSignSize, textHeight) + kMargin + kButtonStrip;
    setSize(width_, collapsedHeight_);
}

int ZelErrorDialog::GetMessageHeight(int width) const
{
    const juce::TextLayout layout =
        MessageLayout(errorLabel_->getText(), errorLabel_->getFont(), juce::Colours::black, static_cast<float>(width));
    return static_cast<int>(std::ceil(layout.getHeight()));
}

ZelErrorDialog::~ZelErrorDialog()
{
    moreInfo_->removeListener(this);
}

ZelLabel& ZelErrorDialog::GetErrorLabel() const
{
    return *errorLabel_;
}

juce::Viewport& ZelErrorDialog::GetMessageArea() const
{
    return *messageArea_;
}

ZelTextEditor& ZelErrorDialog::GetDeveloperInfo() const
{
    return *developerInfo_;
}

juce::TextButton& ZelErrorDialog::GetMoreInfoButton() const
{
    return *moreInfo_;
}

juce::Rectangle<int> ZelErrorDialog::GetSignBox()
{
    return {kMargin, kMargin, kSignSize, kSignSize};
}

void ZelErrorDialog::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0x55FF5555));
    g.fillPath(WarningSign(GetSignBox().toFloat()));
}

void ZelErrorDialog::resized()
{
    // The base gives its areas in the parent's coordinates; the children are placed in the dialog's.
    juce::Rectangle<int> area = GetContentArea() - getPosition();
    const int textLeft = kMargin + kSignSize + kSignGap;
    const int textWidth = std::max(getWidth() - textLeft - kMargin, 0);
    const int fullHeight = GetMessageHeight(textWidth);
    const int areaHeight = std::min({area.getHeight(), fullHeight, kMaxMessageHeight});
    messageArea_->setBounds(textLeft, area.getY(), textWidth, areaHeight);
    // A text higher than its area scrolls: the label keeps its whole height, beside the scroll bar.
    const int labelWidth = fullHeight > areaHeight ? std::max(textWidth - messageArea_->getScrollBarThickness(), 0) : textWidth;
    errorLabel_->setBounds(0, 0, labelWidth, fullHeight > areaHeight ? GetMessageHeight(labelWidth) : fullHeight);
    area.removeFromTop(std::max(areaHeight, std::min(kSignSize, area.getHeight())));
    area.removeFromTop(std::min(kMargin, area.getHeight()));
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
    // Opened, the details take the full width the dialog may have.
    setSize(show ? kMaxWidth : width_, show ? collapsedHeight_ + kDetailsHeight : collapsedHeight_);
}
