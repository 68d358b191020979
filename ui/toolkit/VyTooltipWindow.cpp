/*
 * Turns pointer events from the watched windows into one delayed tip. PointerMoved records the
 * component and position and restarts the rest timer; timerCallback looks up the tip and puts this
 * window on the desktop; Hide takes it off again. A non-null shownFor_ means that a tip is up, and
 * then moves are compared with its owner instead of arming the timer. Components are held by
 * SafePointer, as they may be deleted between events.
 */
#include "ui/toolkit/VyTooltipWindow.h"

namespace
{
VyTooltipWindow* gInstance = nullptr;

// The tooltip of the component or of the nearest parent that has one.
juce::String TipOf(juce::Component* component, juce::Component*& owner)
{
    // A component whose tip is empty, or that a modal component blocks, does not end the walk: its
    // parents are still asked.
    for (; component != nullptr; component = component->getParentComponent())
    {
        if (auto* client = dynamic_cast<juce::TooltipClient*>(component))
        {
            const juce::String tip = client->getTooltip();
            if (tip.isNotEmpty() && !component->isCurrentlyBlockedByAnotherModalComponent())
            {
                owner = component;
                return tip;
            }
        }
    }
    owner = nullptr;
    return {};
}
} // namespace

VyTooltipWindow::VyTooltipWindow() : juce::Component("tooltip")
{
    setAlwaysOnTop(true);
    setOpaque(true);
    // Must come before WatchWindows, which works on gInstance and not on this.
    gInstance = this;
    WatchWindows();
}

VyTooltipWindow::~VyTooltipWindow()
{
    stopTimer();
    Hide();
    // Windows still alive would otherwise keep calling a deleted listener.
    for (const auto& window : watched_)
        if (window != nullptr)
            window->removeMouseListener(this);
    if (gInstance == this)
        gInstance = nullptr;
}

VyTooltipWindow* VyTooltipWindow::Instance()
{
    return gInstance;
}

void VyTooltipWindow::WatchWindows()
{
    VyTooltipWindow* self = gInstance;
    if (self == nullptr)
        return;
    self->watched_.removeIf([](const auto& window) { return window == nullptr; });
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        juce::Component* window = desktop.getComponent(i);
        if (window == nullptr || window == self || self->watched_.contains(window))
            continue;
        // With true, events of nested children arrive too, so eventComponent may be a child deep
        // inside the window.
        window->addMouseListener(self, true);
        self->watched_.add(window);
    }
}

void VyTooltipWindow::paint(juce::Graphics& g)
{
    getLookAndFeel().drawTooltip(g, shown_, getWidth(), getHeight());
}

void VyTooltipWindow::PointerMoved(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        return;
    under_ = event.eventComponent;
    where_ = event.getScreenPosition();
    // A tip stays while the pointer stays on what it belongs to.
    if (shownFor_ != nullptr)
    {
        juce::Component* owner = nullptr;
        TipOf(event.eventComponent, owner);
        if (owner == shownFor_)
            return;
        Hide();
    }
    // Each move restarts the countdown: after moves at 0, 300 and 600 ms the tip is due at about
    // 1300 ms.
    startTimer(kRestMilliseconds);
}

void VyTooltipWindow::mouseEnter(const juce::MouseEvent& event)
{
    // The pointer on the tip itself: it goes, as the tip is not what the pointer looks for.
    if (event.eventComponent == this)
    {
        stopTimer();
        Hide();
        return;
    }
    PointerMoved(event);
}

void VyTooltipWindow::mouseMove(const juce::MouseEvent& event)
{
    PointerMoved(event);
}

void VyTooltipWindow::mouseExit(const juce::MouseEvent& event)
{
    // Leaving for another component enters that one next; leaving the window ends here.
    if (event.eventComponent == under_)
    {
        // If another component was already entered, under_ names that one and its countdown goes
        // on.
        under_ = nullptr;
        stopTimer();
    }
    // Moving onto a child inside the owner's bounds keeps the tip; the next enter event decides by
    // TipOf.
    if (shownFor_ != nullptr && !shownFor_->getScreenBounds().contains(event.getScreenPosition()))
        Hide();
}

void VyTooltipWindow::mouseDown(const juce::MouseEvent&)
{
    stopTimer();
    Hide();
}

void VyTooltipWindow::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    stopTimer();
    Hide();
}

void VyTooltipWindow::timerCallback()
{
    stopTimer();
    // The component may have been deleted or hidden during the rest, or a drag may have begun.
    if (under_ == nullptr || !under_->isShowing() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    juce::Component* owner = nullptr;
    const juce::String tip = TipOf(under_, owner);
    if (tip.isEmpty())
        return;
    shown_ = tip;
    shownFor_ = owner;
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(where_);
    // The large fixed area stands in when no display is found for the point.
    const juce::Rectangle<int> area = display != nullptr ? display->userArea : juce::Rectangle<int>(0, 0, 4096, 4096);
    setBounds(getLookAndFeel().getTooltipBounds(tip, where_, area));
    addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses |
                 juce::ComponentPeer::windowIgnoresMouseClicks);
    setVisible(true);
    toFront(false);
    repaint();
}

void VyTooltipWindow::Hide()
{
    // Can be called with nothing shown: the state is just cleared again and the desktop step
    // skipped.
    shownFor_ = nullptr;
    shown_.clear();
    if (isOnDesktop())
        removeFromDesktop();
    setVisible(false);
}
