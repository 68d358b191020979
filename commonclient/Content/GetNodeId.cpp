/*
 * Reads whole-number attributes of content elements; the node id is the general reading with a
 * fixed name, and a missing attribute and a failed parse both come back as 0.
 */
#include "commonclient/Content/GetNodeId.h"

#include "common/VyConversions.h"
#include "common/VyXMLChConv.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <exception>

using namespace XERCES_CPP_NAMESPACE;

int GetNodeId(const DOMElement& element)
{
    return GetIntAttribute(element, u"nodeid");
}

int GetIntAttribute(const DOMElement& element, const XMLCh* name)
{
    const DOMAttr* attribute = element.getAttributeNode(name);
    if (attribute == nullptr)
        return 0;
    try {
        return ParseIntForLocale(VyXMLChConv(attribute->getValue()).GetWideText(), "C");
    } catch (const std::exception&) {
        return 0;
    }
}
