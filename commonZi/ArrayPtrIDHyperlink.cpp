/*
 * Finds the hyperlink that begins or ends at a text position by a linear scan, so where one link
 * ends and another starts at the same index, the earlier entry decides.
 */
#include "commonZi/ArrayPtrIDHyperlink.h"

#include "commonZi/IDHyperlink.h"

std::shared_ptr<IDHyperlink> ArrayPtrIDHyperlink::FindAtSourcePosition(hs::UID story, int index, int& atEnd) const
{
    for (const std::shared_ptr<IDHyperlink>& hyperlink : *this)
    {
        if (!hyperlink || hyperlink->GetSourceStoryUID() != story)
            continue;
        const int start = hyperlink->GetSourceStart();
        if (start == index)
        {
            atEnd = 0;
            return hyperlink;
        }
        // The end is exclusive: a source at 5 with length 3 matches at 5 and 8, not at 7.
        if (start + hyperlink->GetSourceLength() == index)
        {
            atEnd = 1;
            return hyperlink;
        }
    }
    return {};
}
