/*
 * Keeps a colour as a decimal value text and a hexadecimal display text, and edits it through a
 * swatch. A press on the swatch opens a selector in a call-out box; the pick comes back later
 * through ColourSelected, which updates the swatch and passes the value to the parameter's
 * SetColour. Nothing flows the other way, so a SetValue made while a swatch is open does not
 * change what it shows.
 */
#include "ui/browser/ZelQueryParameterColour.h"

#include "common/VyConversions.h"

#include <cwchar>
#include <typeinfo>

namespace
{
std::wstring HexText(int value)
{
    wchar_t buffer[16];
    // The mask limits the output to six digits, and the padding keeps leading zeros: 255 gives
    // "0000FF".
    std::swprintf(buffer, 16, L"%06X", static_cast<unsigned>(value) & 0xFFFFFFu);
    return buffer;
}
} // namespace

ZelQueryParameterColour::ZelQueryParameterColour(std::wstring name, int markerFlag)
    : ZelQueryParameter(6, std::move(name), markerFlag)
{
}

ZelQueryParameterColour::~ZelQueryParameterColour() = default;

void ZelQueryParameterColour::SetColour(int rgb)
{
    value_ = std::to_wstring(rgb);
    display_ = HexText(rgb);
}

std::unique_ptr<juce::Component> ZelQueryParameterColour::CreateEditor()
{
    int rgb = 0;
    try
    {
        rgb = ParseIntForLocale(value_, "C");
    }
    catch (const std::bad_cast&)
    {
        rgb = 0;
    }
    // Splits the number into its bytes: 16744448 is 0xFF8000, so red is 255, green 128 and blue 0.
    const juce::Colour colour(static_cast<juce::uint8>((rgb >> 16) & 0xFF), static_cast<juce::uint8>((rgb >> 8) & 0xFF),
                              static_cast<juce::uint8>(rgb & 0xFF));
    auto editor = std::make_unique<ColourPropertyComponent>(*this, colour);
    // Writes both texts back so they match the swatch; a value that did not parse becomes "0" and
    // "000000".
    SetColour(rgb);
    return editor;
}

const std::wstring& ZelQueryParameterColour::GetDisplayText()
{
    return display_;
}

const std::wstring& ZelQueryParameterColour::GetValue()
{
    return value_;
}

void ZelQueryParameterColour::SetValue(const std::wstring& text)
{
    // Stored before parsing, so a text that is no integer is still what GetValue returns.
    value_ = text;
    try
    {
        display_ = HexText(ParseIntForLocale(text, "C"));
    }
    catch (const std::bad_cast&)
    {
        // the display text stays
    }
}

std::unique_ptr<ZelQueryParameter> ZelQueryParameterColour::Clone() const
{
    auto clone = std::make_unique<ZelQueryParameterColour>(GetName(), GetMarkerFlag());
    clone->value_ = value_;
    clone->display_ = display_;
    return clone;
}

ZelQueryParameterColour::ColourPropertyComponent::ColourPropertyComponent(ZelQueryParameterColour& owner,
                                                                          juce::Colour colour)
    : owner_(owner), colour_(colour)
{
}

// A box that has already closed and been deleted leaves the safe pointer null, and deleting null
// does nothing.
ZelQueryParameterColour::ColourPropertyComponent::~ColourPropertyComponent()
{
    // Deleting the call-out takes it out of its modal state and deletes the selector that listens to us.
    delete callOut_.getComponent();
}

juce::Colour ZelQueryParameterColour::ColourPropertyComponent::GetColour() const
{
    return colour_;
}

juce::CallOutBox* ZelQueryParameterColour::ColourPropertyComponent::GetCallOutBox() const
{
    return callOut_.getComponent();
}

void ZelQueryParameterColour::ColourPropertyComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(4));
    // Leaves a two-pixel border of the background fill around the colour.
    const juce::Rectangle<int> inner = getLocalBounds().reduced(2);
    g.fillCheckerBoard(inner.toFloat(), 10.0f, 10.0f, juce::Colours::white.overlaidWith(colour_),
                       juce::Colour(0xFFDDDDDDu).overlaidWith(colour_));
    g.setFont(juce::Font(static_cast<float>(getHeight()) * 0.6f, juce::Font::bold));
    g.setColour(findColour(juce::ResizableWindow::backgroundColourId).overlaidWith(colour_).contrasting(1.0f));
    g.drawFittedText(colour_.toDisplayString(false), juce::Rectangle<int>(2, 1, getWidth() - 4, getHeight() - 1),
                     juce::Justification::centred, 1, 1.0f);
}

void ZelQueryParameterColour::ColourPropertyComponent::mouseDown(const juce::MouseEvent&)
{
    auto selector = std::make_unique<ZelColourSelector>();
    selector->SetColour(colour_, juce::dontSendNotification);
    selector->setSize(300, 400);
    // Registered before the selector is moved into the call-out box, which owns it from then on.
    selector->AddListener(this);
    // Without a parent component the box goes on the desktop, hence the screen coordinates. The
    // call returns at once, before a colour is picked.
    callOut_ = &juce::CallOutBox::launchAsynchronously(std::move(selector), getScreenBounds(), nullptr);
}

void ZelQueryParameterColour::ColourPropertyComponent::ColourSelected(juce::Colour colour)
{
    // Dismissing closes the box asynchronously, so the selector making this call still exists when
    // it returns.
    if (auto* box = callOut_.getComponent())
        box->dismiss();
    colour_ = colour;
    // Drops the alpha byte, which keeps the value between 0 and 16777215.
    owner_.SetColour(static_cast<int>(colour.getARGB() & 0xFFFFFFu));
    repaint();
}

void ZelQueryParameterColour::ColourPropertyComponent::SelectionCancelled()
{
    // Colour and texts stay as they were.
    if (auto* box = callOut_.getComponent())
        box->dismiss();
}
