#pragma once
// What the item displays share of dragging items out of a list and reordering them inside it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class VyItemsList;
class ZelItem;

/** The kind's drag description for the list: `description` when the list is in table mode and
    has a selected item (and, when `firstKind` is not 0, its first selected item is of that kind);
    empty otherwise, so nothing is dragged. */
juce::String ItemDragDescription(const VyItemsList& list, const juce::String& description, int firstKind = 0);

/** Whether the drag is a reordering of the kind inside the target list: the target is in table
    mode, the drag carries `description`, it started in the target's own view, that view is a table
    whose model is a list of the kind, and that list can reorder its selection. When it is, the
    target accepts the drop with its marker between rows; when not, nothing changes. */
bool AcceptReorderDrag(const juce::DragAndDropTarget::SourceDetails& details, VyItemsList& target, int kind,
                       const juce::String& description);

/** An item's contents sequence, for the move's choice of reference. */
using ItemContentsSequence = int (*)(const ZelItem& item);

/**
    Moves one item of the kind to the drop line on the server (SCModifyContentSequence: kind, moved
    id, reference id). Nothing happens unless exactly one item of the kind moves, the neighbours
    are absent or of the kind, at least one neighbour is there and the item was not dropped next to
    itself. With both neighbours the reference is the one before when the moved item's sequence is
    below the one before's while sorted forwards (above or equal while sorted backwards), else the
    one after. The server's update group is applied only when the command succeeded; the moved item
    is selected again in the target whatever the answer. Failures are reported by the server call.
*/
void MoveInContentSequence(VyItemsList& target, int kind, const std::vector<ZelItem*>& moved, ZelItem* before,
                           ZelItem* after, ItemContentsSequence contentsSequence);
