#pragma once
// A one-line text on a background colour, optionally framed: the calendar's cells and labels.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ColouredTextComponentListener;

/**
    Paints its background, its text fitted (no horizontal squeezing) in bold at 0.7 of its height
    and, when highlighted, a rounded frame. Carries the date a calendar cell stands for. Passes mouse
    events to its listeners (not owned; each added once). Message thread only; not copyable.
*/
class ColouredTextComponent : public juce::Component
{
public:
    explicit ColouredTextComponent(const juce::String& componentName);
    ~ColouredTextComponent() override;

    void AddListener(ColouredTextComponentListener* listener);

    const juce::String& GetText() const;
    void SetText(const juce::String& text);
    juce::Colour GetTextColour() const;
    void SetTextColour(juce::Colour colour);
    juce::Colour GetBackgroundColour() const;
    void SetBackgroundColour(juce::Colour colour);
    bool IsHighlighted() const;
    void SetHighlighted(bool highlighted);
    juce::Time GetDate() const;
    void SetDate(juce::Time date);
    const juce::Font& GetFont() const;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    template <typename Callback>
    void Tell(Callback&& callback);

    juce::String text_;
    juce::Colour textColour_{0xFF000000u};
    juce::Colour backgroundColour_{0x00FFFFFFu};
    juce::Colour frameColour_ = juce::Colours::black.withAlpha(0.4f);
    bool highlighted_ = false;
    juce::Font font_;
    juce::Time date_;
    std::vector<ColouredTextComponentListener*> listeners_;

    JUCE_DECLARE_NON_COPYABLE(ColouredTextComponent)
};
