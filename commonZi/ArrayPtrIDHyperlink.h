#pragma once
// The hyperlinks of one story, in the hyperlink table's order.

#include "host/base/HostTypes.h"

#include <memory>
#include <vector>

class IDHyperlink;

class ArrayPtrIDHyperlink : public std::vector<std::shared_ptr<IDHyperlink>>
{
public:
    /** The first hyperlink whose source in the story starts at index (atEnd 0) or ends there
        (atEnd 1), the start tested first per hyperlink; empty and atEnd untouched when none. */
    std::shared_ptr<IDHyperlink> FindAtSourcePosition(hs::UID story, int index, int& atEnd) const;
};
