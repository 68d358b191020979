#pragma once
// The owned item of a hidden-text object: its anchor in the story.

#include "host/text/COwnedItem.h"

/**
    IOwnedItem on the hidden-text object. What the base keeps (the anchoring story) is its
    persistent data; it supplies the delete command, the memento and the anchor length (1).
*/
class HidTxtOwnedItem final : public hs::COwnedItem
{
public:
    explicit HidTxtOwnedItem(hs::IPMUnknown* boss) : COwnedItem(boss) {}

    /** A new, unprocessed hidden-text delete command for this object; null when none can be made. */
    hs::ICommand* CreateDeleteCommand() override;
    /** A new hidden-text memento holding this object's UIDRef; null when none can be made. */
    hs::ITextModelMemento* CreateMemento() override;
    hs::int32 GetAnchorLength() const override { return 1; }
};
