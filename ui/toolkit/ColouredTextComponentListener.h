#pragma once
// Told about the mouse on a ColouredTextComponent.

#include <juce_gui_basics/juce_gui_basics.h>

class ColouredTextComponent;

/** Mouse events of a ColouredTextComponent, passed on as they come. Message thread only. */
class ColouredTextComponentListener
{
public:
    virtual void ColouredTextMouseEnter(ColouredTextComponent& component, const juce::MouseEvent& event) = 0;
    virtual void ColouredTextMouseExit(ColouredTextComponent& component, const juce::MouseEvent& event) = 0;
    virtual void ColouredTextMouseDown(ColouredTextComponent& component, const juce::MouseEvent& event) = 0;
    virtual void ColouredTextMouseWheelMove(ColouredTextComponent& component, const juce::MouseEvent& event,
                                            const juce::MouseWheelDetails& wheel) = 0;
    virtual void ColouredTextMouseDoubleClick(ColouredTextComponent& component, const juce::MouseEvent& event) = 0;

protected:
    ~ColouredTextComponentListener() = default;
};
