#pragma once
// Small readers of XML values: typed attributes and text cleaned for XML 1.0.

#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <string_view>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/** The attribute read as an int by the XML parser's integer reader (white space around the number
    allowed); defaultValue when the attribute is missing, not an integer or outside the int range.
    Never throws. */
int GetIntAttribute(const XERCES_CPP_NAMESPACE::DOMElement& element, const XMLCh* name,
                    int defaultValue);

/** The attribute read as a number in the "C" locale; defaultValue when it is missing or not a
    number. Never throws. */
double GetDoubleAttribute(const XERCES_CPP_NAMESPACE::DOMElement& element, const XMLCh* name,
                          double defaultValue);

/** A copy without the characters XML 1.0 does not allow: kept are tab, line feed, carriage return,
    U+0020 to U+D7FF, U+E000 to U+FFFD and characters outside the basic plane. In UTF-16 a high
    surrogate followed by a low one is such a character; a lone surrogate is dropped. A null text
    gives an empty string. */
std::wstring StripInvalidXmlChars(const XMLCh* text);

/** The same rule on wide text, one code point per character: surrogate code points are dropped. */
std::wstring StripInvalidXmlChars(std::wstring_view text);
