/*
 * Copies an element subtree by recursion: each call creates one element, copies its attributes,
 * gives it a fresh node id and appends the clones of its children.
 */
#include "ui/panels/ContentClipboardClone.h"

#include "commonclient/Content/KelXMLContent.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <string>

using XERCES_CPP_NAMESPACE::DOMAttr;
using XERCES_CPP_NAMESPACE::DOMDocument;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNamedNodeMap;

namespace
{
constexpr const XMLCh* kCloneNodeIdName = u"nodeid";

std::u16string CloneNodeIdText(int nodeId)
{
    const std::string digits = std::to_string(nodeId);
    // Decimal digits are ASCII, so widening char by char gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}
} // namespace

DOMElement* CloneContentElement(KelXMLContent& content, const DOMElement& source)
{
    DOMDocument* document = content.GetDocument();
    if (document == nullptr || !source.hasAttribute(kCloneNodeIdName))
        return nullptr;

    DOMElement* clone = document->createElement(source.getTagName());
    const DOMNamedNodeMap* attributes = source.getAttributes();
    for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i)
    {
        const auto* attribute = static_cast<const DOMAttr*>(attributes->item(i));
        clone->setAttribute(attribute->getName(), attribute->getValue());
    }
    // Must follow the loop, which has just copied the source's own nodeid. A parent takes its id
    // before its children: if the next ids are 10 and 11, the parent gets 10 and its only child
    // 11.
    clone->setAttribute(kCloneNodeIdName, CloneNodeIdText(content.NextNodeId()).c_str());

    for (const DOMElement* child = source.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
    {
        // A null clone is skipped and the remaining siblings are still copied.
        if (DOMElement* childClone = CloneContentElement(content, *child))
            clone->appendChild(childClone);
    }
    return clone;
}
