/*
 * Decides for a DOM traversal whether a node is an element with one of the wanted ids; the type
 * test comes first because the cast to an element depends on it.
 */
#include "commonclient/Content/KelContentNodeFilterByIndex.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

using namespace XERCES_CPP_NAMESPACE;

namespace {

int ReadNodeId(const DOMElement& element)
{
    const DOMAttr* attribute = element.getAttributeNode(u"nodeid");
    if (attribute == nullptr)
        return 0;
    try {
        return XMLString::parseInt(attribute->getValue());
    } catch (const XMLException&) { // NumberFormatException above all
        return 0;
    }
}

} // namespace

DOMNodeFilter::FilterAction KelContentNodeFilterByIndex::acceptNode(const DOMNode* node) const
{
    if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE)
        return FILTER_REJECT;
    const int id = ReadNodeId(*static_cast<const DOMElement*>(node));
    // An unreadable id also reads as 0, so 0 never matches, even if it was added to the set.
    if (id == 0 || !ids_.contains(id))
        return FILTER_SKIP;
    return FILTER_ACCEPT;
}

DOMNodeFilter::ShowType KelContentNodeFilterByIndex::getWhatToShow() const
{
    return 0xFFFF;
}
