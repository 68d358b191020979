#pragma once
// Image placing steps the content updater's table cells share with its inline graphics.

#include "host/base/UIDRef.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class ZelContentUpdater;
namespace hs {
class ITextModel;
}

namespace zel_updater_images
{

/** The preview when it is longer than 3 characters and begins with "inl_", else a new "inl_" name. */
std::wstring InlinePreviewName(const std::wstring& preview);

/** The record of a table cell's or an inline's frame: the binary id, the EI id and type stored on the
    first frame of the model's story (when it has one) and the inline preview name. */
void PrepareInlineRecord(const hs::UIDRef& frame, hs::ITextModel* model, std::int32_t binaryId,
                         const std::wstring& preview);

/** Places the frame's image from the first source that applies: the server binary (binaryId >= 1),
    the embedded image, or the archived preview (placed with style re-apply) when previews are on.
    True when a file was placed; a file that cannot be placed raises VyImportImageException
    ("Placing: " + path). */
bool PlaceFromSources(ZelContentUpdater& updater, const hs::UIDRef& frame, std::int32_t binaryId, bool embedded,
                      const std::wstring& embeddedName);

/** True when the element records the transformation of its picture: the six matrix values and the
    preview's pixel size. */
bool RecordsTransform(const XERCES_CPP_NAMESPACE::DOMElement& element);

} // namespace zel_updater_images
