/*
 * Keeps a yes/no answer as a value text and a translated display text. Clicks on the editor and
 * texts passed to SetValue both end in SetState, which writes the two together so that they cannot
 * disagree.
 */
#include "ui/browser/ZelQueryParameterBool.h"

#include "common/VyConversions.h"
#include "common/VyTranslations.h"

#include <typeinfo>

namespace
{
// "2" and "-1" read as on, "0" as off; a text that fails to parse is off as well, not an error.
bool ReadsAsOn(const std::wstring& text)
{
    try
    {
        return ParseIntForLocale(text, "C") != 0;
    }
    catch (const std::bad_cast&)
    {
        return false;
    }
}
} // namespace

ZelQueryParameterBool::ZelQueryParameterBool(std::wstring name, int markerFlag)
    : ZelQueryParameter(5, std::move(name), markerFlag), value_(L"0"), display_(Translate(L"no"))
{
}

ZelQueryParameterBool::~ZelQueryParameterBool() = default;

std::unique_ptr<juce::Component> ZelQueryParameterBool::CreateEditor()
{
    auto toggle = std::make_unique<juce::ToggleButton>(juce::String());
    toggle->addListener(this);
    toggle->setToggleState(ReadsAsOn(value_), juce::dontSendNotification);
    // The state was set without notification, so the handler is called by hand to bring both texts
    // in line with the toggle.
    buttonClicked(toggle.get());
    return toggle;
}

const std::wstring& ZelQueryParameterBool::GetDisplayText()
{
    return display_;
}

const std::wstring& ZelQueryParameterBool::GetValue()
{
    return value_;
}

void ZelQueryParameterBool::SetValue(const std::wstring& text)
{
    SetState(ReadsAsOn(text));
}

std::unique_ptr<ZelQueryParameter> ZelQueryParameterBool::Clone() const
{
    auto clone = std::make_unique<ZelQueryParameterBool>(GetName(), GetMarkerFlag());
    clone->value_ = value_;
    clone->display_ = display_;
    return clone;
}

void ZelQueryParameterBool::buttonClicked(juce::Button* button)
{
    SetState(button->getToggleState());
}

void ZelQueryParameterBool::SetState(bool on)
{
    value_ = on ? L"1" : L"0";
    display_ = Translate(on ? L"yes" : L"no");
}
