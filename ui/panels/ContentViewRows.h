#pragma once
// Which elements of an item's content get rows in the content view, and the text a row shows.

#include <xercesc/util/XercesDefs.hpp>

#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/** False for the elements that never get a row: "GRAPHIC", "TABLEGRAPHIC" and "math". */
bool IsContentRowElement(const XERCES_CPP_NAMESPACE::DOMElement& element);

/** True when the element has a child element that gets a row (the row shows an open button). */
bool HasContentRowChildren(const XERCES_CPP_NAMESPACE::DOMElement& element);

/**
    The summary after a row's element name, at most 19 UTF-16 code units. A first child "GRAPHIC"
    gives "[" + the file-name part of its "src" + "]". Otherwise the text nodes from the first child
    on (child elements skipped), each cut to 19 units with line feed, carriage return and tab made
    blanks, are appended until the summary passes 19 units; it is then cut to 19.
*/
std::wstring ContentRowSummary(const XERCES_CPP_NAMESPACE::DOMElement& element);
