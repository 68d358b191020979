#pragma once
// What the "GRAPHIC" elements of frames and graphic cells have in common.

#include "host/base/UIDRef.h"

#include <xercesc/util/XercesDefs.hpp>

#include <map>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class KelPageItem;

namespace zel_graphic {

/** Sets the attribute on the element. */
void SetAttribute(XERCES_CPP_NAMESPACE::DOMElement& element, const wchar_t* name, const std::wstring& value);
/** The integer in decimal, "C" locale. */
std::wstring IntText(int value);
/** The real in fixed notation with six decimals, "C" locale. */
std::wstring RealText(double value);
/** "file://" and the full path of the file linked to the frame's only child; "" when the frame
    does not have exactly one child or the child has no linked file. */
std::wstring LinkedSource(const KelPageItem& frame);
/** The stored name when it begins with "inl_" (and has at least 4 characters), else "inl_" and a
    new GUID with ".png". */
std::wstring InlinePreviewName(const std::wstring& stored);
/** Width in points of the page the frame lies on; 0 when it lies on no page. */
double PageWidth(const KelPageItem& frame);
/** "src", "preview", "docid", "boxid", "pagewidth", "backgroundcolor", "binaryId", in this order. */
void SetFrameAttributes(XERCES_CPP_NAMESPACE::DOMElement& element, const KelPageItem& frame, const std::wstring& preview,
                        int docId, int boxId);

/** The attributes of the element that no writer of this program writes (a newer server's), by
    name; the reader keeps them on the frame that shows the graphic. */
std::map<std::wstring, std::wstring> UnknownAttributes(const XERCES_CPP_NAMESPACE::DOMElement& graphic);
/** Keeps the element's unknown attributes on the frame (replacing what it kept before). */
void KeepUnknownAttributes(const KelPageItem& frame, const XERCES_CPP_NAMESPACE::DOMElement& graphic);
/** Sets on the element each attribute the frame keeps that it does not have yet. */
void AddKeptAttributes(XERCES_CPP_NAMESPACE::DOMElement& graphic, const KelPageItem& frame);

}  // namespace zel_graphic
