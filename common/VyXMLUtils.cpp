/*
 * The attribute readers look up the attribute node, parse its value and turn a missing node or a
 * parse exception into the caller's default. The int reader adds a second, wider parse as a range
 * check. Both text filters share one character test, but the UTF-16 one must recognise surrogate
 * pairs before applying it.
 */
#include "common/VyXMLUtils.h"
#include "common/VyUtf16Units.h"

#include "common/VyConversions.h"
#include "common/VyXMLChConv.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <typeinfo>

using namespace XERCES_CPP_NAMESPACE;

using vy_utf16::IsHighSurrogate;
using vy_utf16::IsLowSurrogate;

namespace {

// The gaps between the ranges reject the other control characters, the surrogates 0xD800 to
// 0xDFFF, and 0xFFFE and 0xFFFF.
bool IsXmlChar(std::uint32_t codePoint)
{
    if (codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD)
        return true;
    if (codePoint >= 0x20 && codePoint <= 0xD7FF)
        return true;
    if (codePoint >= 0xE000 && codePoint <= 0xFFFD)
        return true;
    return codePoint >= 0x10000 && codePoint <= 0x10FFFF;
}



// The parser's integer reader reads a long and narrows it to int, which wraps silently where long
// is 64 bits wide; this rejects what does not fit. The text has already passed that reader.
bool FitsInInt(const XMLCh* text)
{
    const VyXMLChConv wide(text);
    // wcstoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::wcstoll(wide.GetWideText().c_str(), nullptr, 10);
    return errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

} // namespace

int GetIntAttribute(const DOMElement& element, const XMLCh* name, int defaultValue)
{
    const DOMAttr* attribute = element.getAttributeNode(name);
    if (attribute == nullptr)
        return defaultValue;
    const XMLCh* text = attribute->getValue();
    try {
        // Must run before FitsInInt: wcstoll would accept the leading 12 of "12abc", which
        // parseInt refuses by throwing. A value such as 4294967297 could come out of parseInt as
        // 1, and the range check then rejects it.
        const int value = XMLString::parseInt(text);
        return FitsInInt(text) ? value : defaultValue;
    } catch (const XMLException&) {
        return defaultValue;
    }
}

double GetDoubleAttribute(const DOMElement& element, const XMLCh* name, double defaultValue)
{
    const DOMAttr* attribute = element.getAttributeNode(name);
    if (attribute == nullptr)
        return defaultValue;
    const VyXMLChConv text(attribute->getValue());
    try {
        return ParseXmlDouble(text.GetWideText().c_str(), "C");
    } catch (const std::bad_cast&) {
        return defaultValue;
    }
}

std::wstring StripInvalidXmlChars(const XMLCh* text)
{
    if (text == nullptr)
        return {};
    std::u16string kept;
    for (const XMLCh* unit = text; *unit != 0; ++unit) {
        // Reading unit[1] stays in bounds because unit[0] is not the terminator; a high surrogate
        // in last place sees the 0 and is dropped below.
        if (IsHighSurrogate(unit[0]) && IsLowSurrogate(unit[1])) {
            kept.push_back(unit[0]);
            kept.push_back(unit[1]);
            ++unit;
            continue;
        }
        if (IsXmlChar(*unit))
            kept.push_back(*unit);
    }
    return VyXMLChConv(kept.c_str()).GetWideText();
}

std::wstring StripInvalidXmlChars(std::wstring_view text)
{
    std::wstring kept;
    kept.reserve(text.size());
    for (const wchar_t character : text) {
        if (IsXmlChar(static_cast<std::uint32_t>(character)))
            kept.push_back(character);
    }
    return kept;
}
