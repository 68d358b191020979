/*
 * Looks up the text anchor at a story position by a linear scan that steps over null entries;
 * where several anchors share the position, the earliest in the array is the one returned.
 */
#include "commonZi/ArrayPtrIDHyperlinkDestination.h"

#include "commonZi/IDHyperlinkDestination.h"

std::shared_ptr<IDHyperlinkDestination> ArrayPtrIDHyperlinkDestination::FindTextDestination(hs::UID story,
                                                                                           int index) const
{
    for (const std::shared_ptr<IDHyperlinkDestination>& destination : *this)
        if (destination && destination->IsTextAnchor() && destination->GetStoryUID() == story &&
            destination->GetTextIndex() == index)
            return destination;
    return {};
}
