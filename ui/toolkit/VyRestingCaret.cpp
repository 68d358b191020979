#include "ui/toolkit/VyRestingCaret.h"

VyRestingCaret::VyRestingCaret(juce::Component* keyFocusOwner) : juce::CaretComponent(keyFocusOwner), owner_(keyFocusOwner)
{
}

void VyRestingCaret::setCaretPosition(const juce::Rectangle<int>& characterArea)
{
    juce::CaretComponent::setCaretPosition(characterArea);
    if (!OwnerHasFocus())
        StopBlinking();
}

void VyRestingCaret::timerCallback()
{
    // The toolkit's blink: shown every other tick while its field has the focus and no modal
    // window blocks it.
    setVisible(OwnerHasFocus() && !owner_->isCurrentlyBlockedByAnotherModalComponent() && !isVisible());
    if (!OwnerHasFocus())
        StopBlinking();
}

bool VyRestingCaret::OwnerHasFocus() const
{
    return owner_->hasKeyboardFocus(false);
}

void VyRestingCaret::StopBlinking()
{
    // The caret inherits its timer privately; a cast of the old kind reaches the inaccessible base.
    ((juce::Timer&) *this).stopTimer();
}
