/*
 * Draws one line of text on a coloured background and relays mouse input, leaving the reaction to
 * its listeners. The mouse handlers go through Tell, which calls the listeners in the order they
 * were added. Setters store state that paint reads later; those for the text and the highlight
 * also request a repaint. The font height follows the component's height and is recomputed in
 * resized.
 */
#include "ui/toolkit/ColouredTextComponent.h"

#include "ui/toolkit/ColouredTextComponentListener.h"

#include <algorithm>

ColouredTextComponent::ColouredTextComponent(const juce::String& componentName)
    : juce::Component(componentName), font_(juce::Font().boldened())
{
}

ColouredTextComponent::~ColouredTextComponent() = default;

void ColouredTextComponent::AddListener(ColouredTextComponentListener* listener)
{
    // A second entry for the same listener would deliver each event to it twice. The class has no
    // way to remove a listener, so one must stay alive as long as events can arrive.
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

const juce::String& ColouredTextComponent::GetText() const
{
    return text_;
}

void ColouredTextComponent::SetText(const juce::String& text)
{
    text_ = text;
    repaint();
}

juce::Colour ColouredTextComponent::GetTextColour() const
{
    return textColour_;
}

void ColouredTextComponent::SetTextColour(juce::Colour colour)
{
    // No repaint is requested here, so a new colour shows at the next paint, for instance the one
    // SetText or SetHighlighted asks for.
    textColour_ = colour;
}

juce::Colour ColouredTextComponent::GetBackgroundColour() const
{
    return backgroundColour_;
}

void ColouredTextComponent::SetBackgroundColour(juce::Colour colour)
{
    backgroundColour_ = colour;
}

bool ColouredTextComponent::IsHighlighted() const
{
    return highlighted_;
}

void ColouredTextComponent::SetHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    repaint();
}

juce::Time ColouredTextComponent::GetDate() const
{
    return date_;
}

void ColouredTextComponent::SetDate(juce::Time date)
{
    date_ = date;
}

const juce::Font& ColouredTextComponent::GetFont() const
{
    return font_;
}

template <typename Callback>
void ColouredTextComponent::Tell(Callback&& callback)
{
    // A listener may change the calendar (and so this cell's listeners): go over a copy.
    const std::vector<ColouredTextComponentListener*> listeners = listeners_;
    for (ColouredTextComponentListener* listener : listeners)
        callback(*listener);
}

void ColouredTextComponent::mouseEnter(const juce::MouseEvent& event)
{
    Tell([&](ColouredTextComponentListener& l) { l.ColouredTextMouseEnter(*this, event); });
}

void ColouredTextComponent::mouseExit(const juce::MouseEvent& event)
{
    Tell([&](ColouredTextComponentListener& l) { l.ColouredTextMouseExit(*this, event); });
}

void ColouredTextComponent::mouseDown(const juce::MouseEvent& event)
{
    Tell([&](ColouredTextComponentListener& l) { l.ColouredTextMouseDown(*this, event); });
}

void ColouredTextComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    Tell([&](ColouredTextComponentListener& l) { l.ColouredTextMouseDoubleClick(*this, event); });
}

void ColouredTextComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Tell([&](ColouredTextComponentListener& l) { l.ColouredTextMouseWheelMove(*this, event, wheel); });
}

void ColouredTextComponent::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour_);
    g.setColour(textColour_);
    g.setFont(font_);
    // The inset of 3 leaves a 30 by 20 cell a 24 by 14 text box, which matches the font height of
    // 14 set in resized.
    g.drawFittedText(text_, 3, 3, getWidth() - 6, getHeight() - 6, juce::Justification::centred, 1, 1.0f);
    if (highlighted_)
    {
        g.setColour(frameColour_);
        // Half-pixel offsets centre the 1-pixel line on the edge pixels: at width 30 it runs from
        // 0.5 to 29.5. The max keeps the size from going negative in an empty component.
        g.drawRoundedRectangle(0.5f, 0.5f, static_cast<float>(std::max(getWidth() - 1, 0)),
                               static_cast<float>(std::max(getHeight() - 1, 0)), 3.0f, 1.0f);
    }
}

void ColouredTextComponent::resized()
{
    font_.setHeight(static_cast<float>(getHeight()) * 0.7f);
}
