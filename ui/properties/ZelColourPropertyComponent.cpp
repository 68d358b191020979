/*
 * Shows a colour property as a swatch and lets the user change it through a selector in a call-out
 * box. A press on the swatch opens the box; the chosen colour goes from the selector to the swatch
 * and on to the body, which shows it, writes it to the property and then tells the owner. Beside
 * the shown colour the body keeps two numbers: the accepted one, which IsModified compares with,
 * and the revert one, which RevertValue brings back. Values travel as integers without alpha, so
 * the body shows opaque colours.
 */
#include "ui/properties/ZelColourPropertyComponent.h"

#include <typeinfo>

#include "common/VyConversions.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace
{
constexpr int kColourKinds = 8;
constexpr juce::uint32 kRgbMask = 0xFFFFFFu;
} // namespace

juce::Colour ZelColourPropertyComponent::ColourOf(int rgb)
{
    // Unsigned, so the shifts work on plain bits; whatever lies above the low 24 is dropped.
    // 16711680 (0xFF0000) gives red 255, and -1 gives white.
    const auto value = static_cast<juce::uint32>(rgb);
    return juce::Colour(static_cast<juce::uint8>((value >> 16) & 0xFF), static_cast<juce::uint8>((value >> 8) & 0xFF),
                        static_cast<juce::uint8>(value & 0xFF));
}

ZelColourPropertyComponent::ColourPropertyComponent::ColourPropertyComponent(InternalWrapperComponent& owner)
    : owner_(owner)
{
}

ZelColourPropertyComponent::ColourPropertyComponent::~ColourPropertyComponent()
{
    // Deleting the call-out ends its modal state and deletes the selector that listens to the swatch.
    delete callOut_.getComponent();
}

void ZelColourPropertyComponent::ColourPropertyComponent::SetColour(juce::Colour colour)
{
    colour_ = colour;
    repaint();
}

juce::CallOutBox* ZelColourPropertyComponent::ColourPropertyComponent::GetCallOutBox() const
{
    return callOut_.getComponent();
}

void ZelColourPropertyComponent::ColourPropertyComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(ZelLookAndFeel::WidgetBackgroundColourId));
    const juce::Rectangle<float> checks = getLocalBounds().reduced(2).toFloat();
    // Both square colours are overlaid with the shown colour, so an opaque one, as ColourOf makes,
    // hides the checks.
    g.fillCheckerBoard(checks, 10.0f, 10.0f, juce::Colours::white.overlaidWith(colour_),
                       juce::Colour(0xFFDDDDDDu).overlaidWith(colour_));
    g.setColour(colour_.contrasting(1.0f));
    g.setFont(juce::Font(static_cast<float>(getHeight()) * 0.6f, juce::Font::bold));
    g.drawText(colour_.toDisplayString(false).toUpperCase(), getLocalBounds(), juce::Justification::centred, false);
}

void ZelColourPropertyComponent::ColourPropertyComponent::mouseDown(const juce::MouseEvent&)
{
    if (!isEnabled())
        return;
    auto selector = std::make_unique<ZelColourSelector>();
    // Set without notification, so that showing the current colour does not count as a choice.
    selector->SetColour(colour_, juce::dontSendNotification);
    selector->setSize(300, 400);
    selector->AddListener(this);
    // Returns at once. The box owns the selector from here on and deletes itself once dismissed,
    // which turns the safe pointer null.
    callOut_ = &juce::CallOutBox::launchAsynchronously(std::move(selector), getScreenBounds(), nullptr);
}

void ZelColourPropertyComponent::ColourPropertyComponent::ColourSelected(juce::Colour colour)
{
    // Dismissing only posts a message, so the selector that is making this call still exists when
    // the call returns.
    CloseCallOut();
    owner_.ColourChosen(colour);
}

void ZelColourPropertyComponent::ColourPropertyComponent::SelectionCancelled()
{
    CloseCallOut();
}

void ZelColourPropertyComponent::ColourPropertyComponent::CloseCallOut()
{
    if (auto* box = callOut_.getComponent())
        box->dismiss();
}

ZelColourPropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelColourPropertyComponent& owner,
                                                                              bool filterMode)
    : owner_(owner), swatch_(std::make_unique<ColourPropertyComponent>(*this))
{
    swatch_->SetColour(ColourOf(owner.GetProperty().GetIntValue()));
    swatch_->setEnabled(owner.GetProperty().IsEditable());
    addAndMakeVisible(*swatch_);
    if (filterMode)
    {
        operator_ = std::make_unique<ZelOperatorFilterComponent>(kColourKinds, swatch_.get(), nullptr);
        addAndMakeVisible(*operator_);
    }
    // Accepts what the swatch shows, not the raw property value: a property of -1 is kept as
    // 16777215 and does not count as modified.
    AcceptValue();
}

ZelColourPropertyComponent::InternalWrapperComponent::~InternalWrapperComponent() = default;

int ZelColourPropertyComponent::InternalWrapperComponent::GetShownValue() const
{
    return static_cast<int>(swatch_->GetColour().getARGB() & kRgbMask);
}

void ZelColourPropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    owner_.GetProperty().SetIntValue(GetShownValue());
}

bool ZelColourPropertyComponent::InternalWrapperComponent::IsModified() const
{
    return GetShownValue() != accepted_;
}

void ZelColourPropertyComponent::InternalWrapperComponent::AcceptValue()
{
    accepted_ = revert_ = GetShownValue();
}

void ZelColourPropertyComponent::InternalWrapperComponent::RevertValue()
{
    swatch_->SetColour(ColourOf(revert_));
    AcceptValue();
}

void ZelColourPropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value, const std::wstring&)
{
    if (value.empty())
    {
        swatch_->SetColour(ColourOf(0));
    }
    else
    {
        try
        {
            swatch_->SetColour(ColourOf(ParseIntForLocale(value, "C")));
        }
        catch (const std::bad_cast&)
        {
            // not a number: the colour stays
        }
    }
    // Also reached after a text that did not parse; the colour still shown is then written and
    // accepted.
    ApplyToProperty();
    AcceptValue();
}

void ZelColourPropertyComponent::InternalWrapperComponent::resized()
{
    swatch_->setBounds(getLocalBounds());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelColourPropertyComponent::InternalWrapperComponent::ColourChosen(juce::Colour colour)
{
    swatch_->SetColour(ColourOf(static_cast<int>(colour.getARGB() & kRgbMask)));
    // Keeps the way back: with 255 accepted and 65280 picked, IsModified is true and RevertValue
    // returns to 255.
    revert_ = accepted_;
    ApplyToProperty();
    owner_.NotifyValueChanged();
}

ZelColourPropertyComponent::ZelColourPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelWrappedPropertyComponent(property)
{
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

ZelColourPropertyComponent::~ZelColourPropertyComponent() = default;
