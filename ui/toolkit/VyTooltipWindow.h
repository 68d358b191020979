#pragma once
// Shows the tooltip of the component under the pointer once the pointer rests on it.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The toolkit shows a component's tooltip (juce::TooltipClient) only through a tooltip window
    that watches the pointer at a timer of its own, ten times a second, for as long as it lives. This
    one is told of the pointer's moves by the toolkit's windows instead (it listens to every window
    WatchWindows found) and arms a one-shot timer at each: when the pointer has rested on a
    component with a tooltip (or inside one) for kRestMilliseconds, the tip shows beside it, until
    the pointer leaves that component, a button is pressed or the wheel turns. Nothing runs while
    the pointer does not move. One lives while the toolkit runs (Instance); message thread only.
*/
class VyTooltipWindow final : public juce::Component, private juce::Timer
{
public:
    static constexpr int kRestMilliseconds = 700;

    VyTooltipWindow();
    ~VyTooltipWindow() override;

    /** The one living window, or nullptr. */
    static VyTooltipWindow* Instance();
    /** Listens to the pointer's moves over every toolkit window on the desktop not listened to yet
        (the host calls it before it waits; cheap when nothing is new). */
    static void WatchWindows();

    /** The tip shown; empty while none shows. */
    const juce::String& GetShownTip() const { return shown_; }

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    void timerCallback() override;
    void PointerMoved(const juce::MouseEvent& event);
    void Hide();

    juce::Component::SafePointer<juce::Component> under_;
    juce::Component::SafePointer<juce::Component> shownFor_;
    juce::Point<int> where_;
    juce::String shown_;
    juce::Array<juce::Component::SafePointer<juce::Component>> watched_;
};
