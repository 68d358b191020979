/*
 * Decides which elements of a content tree become rows and builds the short text shown beside a
 * row's name. The functions only read the DOM and keep no state, so their call order is free.
 * HasContentRowChildren applies IsContentRowElement to direct children and stops at the first
 * match. ContentRowSummary looks at the first child alone to choose between a bracketed file name
 * and collected text.
 */
#include "ui/panels/ContentViewRows.h"

#include "common/VyXMLChConv.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <string_view>

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

namespace
{
constexpr std::size_t kContentSummaryLength = 19;

bool ContentNodeNameIs(const DOMNode& node, std::u16string_view name)
{
    const XMLCh* nodeName = node.getNodeName();
    return nodeName != nullptr && std::u16string_view(nodeName) == name;
}

// The node type is tested too because ContentRowSummary casts the node to DOMElement when this
// returns true.
bool IsGraphicElement(const DOMNode& node)
{
    return node.getNodeType() == DOMNode::ELEMENT_NODE && ContentNodeNameIs(node, u"GRAPHIC");
}

// The name starts after the last slash of either direction, so "img/a/logo.png" gives
// "[logo.png]". A missing "src" reads as empty and gives "[]".
std::wstring GraphicSummary(const DOMElement& graphic)
{
    const std::u16string_view src(graphic.getAttribute(u"src"));
    const std::size_t slash = src.find_last_of(u"/\\");
    const std::u16string name(slash == std::u16string_view::npos ? src : src.substr(slash + 1));
    return L"[" + VyXMLChConv(name.c_str()).GetWideText() + L"]";
}
} // namespace

bool IsContentRowElement(const DOMElement& element)
{
    return !ContentNodeNameIs(element, u"GRAPHIC") && !ContentNodeNameIs(element, u"TABLEGRAPHIC") &&
           !ContentNodeNameIs(element, u"math");
}

bool HasContentRowChildren(const DOMElement& element)
{
    for (const DOMElement* child = element.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
    {
        if (IsContentRowElement(*child))
            return true;
    }
    return false;
}

std::wstring ContentRowSummary(const DOMElement& element)
{
    const DOMNode* first = element.getFirstChild();
    if (first != nullptr && IsGraphicElement(*first))
        return GraphicSummary(static_cast<const DOMElement&>(*first));

    // Counted in characters, not UTF-16 units: a cut never splits a surrogate pair.
    std::wstring summary;
    for (const DOMNode* node = first; node != nullptr; node = node->getNextSibling())
    {
        if (node->getNodeType() != DOMNode::TEXT_NODE && node->getNodeType() != DOMNode::CDATA_SECTION_NODE)
            continue;
        const std::wstring text = VyXMLChConv(node->getNodeValue()).GetWideText();
        for (wchar_t character : std::wstring_view(text).substr(0, kContentSummaryLength))
            summary.push_back(character == L'\n' || character == L'\r' || character == L'\t' ? L' ' : character);
        // Texts of 12 and 10 units make 22 and are cut to 19. At exactly 19 the loop goes on, and
        // later text is cut off again.
        if (summary.size() > kContentSummaryLength)
        {
            summary.resize(kContentSummaryLength);
            break;
        }
    }
    return summary;
}
