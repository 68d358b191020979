#pragma once
// A host control view that shows one JUCE palette component in the native window of its palette.

#include "host/panels/DVControlView.h"

#include <memory>

namespace juce
{
class Component;
}

class JuceIDPanel;

/**
    The host-side view of a palette. It creates its component (CreateComponent, per palette) when
    first attached to a host window or first asked for it, adds it to the desktop as a native child
    of the palette window's attach window (the first child window's next sibling), sizes it from
    that window's client rectangle and the host's interface scale, hands its drag side to the drag
    source on the view's boss (0x7502), passes the host's size questions to it, and deletes it when
    the view leaves its window or dies. When CreateComponent answers null at attachment, a
    JuceEmptyPanel takes the component's place in the window (it is no component of the view:
    GetComponent stays null). A missing host interface or window ends the step quietly.
    Host main thread (the JUCE message thread) only.
*/
class JuceView : public hs::DVControlView
{
public:
    explicit JuceView(hs::IPMUnknown* boss);
    ~JuceView() override;

    /** The hosted component, created on first need; null when CreateComponent answered null (the
        next call tries again). */
    JuceIDPanel* GetComponent();
    /** The hosted component without creating it. */
    JuceIDPanel* GetHostedComponent() const { return component_; }

    /** The base's, then the component's bounds from its native parent's client rectangle. */
    void SetFrame(const hs::PMRect& frame, hs::bool16 invalidate = hs::kTrue) override;
    /** Without a component the proposal stays; with one, the proposal truncated toward zero goes
        to the component's ConstrainSize and its answer comes back. Never creates the component. */
    void ConstrainSize(hs::PMReal& width, hs::PMReal& height) override;
    /** Attaches the component under the palette's attach window, or deletes it when the view has
        no parent window any more. */
    void WindowChanged() override;

protected:
    /** A new component for the view, or null. */
    virtual JuceIDPanel* CreateComponent() = 0;

private:
    // Takes the component off the desktop and deletes it. The destructor does not reach the drag
    // source: it dies with the view's boss.
    void DeleteComponent();
    void SetDragSource(JuceIDPanel* component);
    void AttachEmptyPanel(hs::uint64 attach);
    void DeleteEmptyPanel();

    JuceIDPanel* component_ = nullptr;
    // Shown in the window while there is no component.
    std::unique_ptr<juce::Component> empty_;
    // Identity only: neither owned nor reference-counted.
    const hs::IPMUnknown* attachedParent_ = nullptr;
};
