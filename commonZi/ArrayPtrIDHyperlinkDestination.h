#pragma once
// The text-anchor destinations of one story.

#include "host/base/HostTypes.h"

#include <memory>
#include <vector>

class IDHyperlinkDestination;

class ArrayPtrIDHyperlinkDestination : public std::vector<std::shared_ptr<IDHyperlinkDestination>>
{
public:
    /** The first text-anchor destination anchored in the story at index; empty when none. */
    std::shared_ptr<IDHyperlinkDestination> FindTextDestination(hs::UID story, int index) const;
};
