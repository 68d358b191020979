/*
 * Finds the node id of an AI image in the content, and writes a description to the page frame that
 * belongs to a given EI and node.
 */
#include "ui/panels/ContentImageDescription.h"

#include "common/VyXMLChConv.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "ui/panels/ContentAttributeText.h"

#include <xercesc/dom/DOMElement.hpp>

#include <string_view>
#include <vector>

using XERCES_CPP_NAMESPACE::DOMElement;

int FindAiImageNodeId(const DOMElement* parent)
{
    if (parent == nullptr)
        return 0;
    for (const DOMElement* child = parent->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
    {
        // A missing attribute reads as an empty string in the DOM, so such a child is passed over
        // here.
        if (std::u16string_view(child->getAttribute(u"isAIImage")) != u"true")
            continue;
        return ContentWholeNumber(VyXMLChConv(child->getAttribute(u"nodeid")).GetWideText());
    }
    return 0;
}

bool SetAiImageDescription(const KelDocument& document, int eiId, int nodeId, const std::string& utf8)
{
    // Master spreads are searched in a second pass, so a matching frame on an ordinary spread wins
    // over one on a master.
    for (const bool masters : {false, true})
    {
        std::vector<KelPageItem> frames;
        document.GetPageItems(frames, true, masters, true, false);
        for (KelPageItem& frame : frames)
        {
            if (frame.GetEiId() != eiId || frame.GetTagIndex() != nodeId)
                continue;
            frame.SetImageDescription(utf8);
            return true;
        }
    }
    return false;
}
