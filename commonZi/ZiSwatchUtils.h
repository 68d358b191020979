#pragma once
// Colour text ("#RRGGBB") of host colours, and finding or creating the swatch of a colour.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <string>

namespace hs {
class IColorData;
}

// Main thread only. The document reference names a document (the root of its database); its
// workspace holds the swatch list. Colour text is "#" and six upper-case hexadecimal digits, and
// texts compare exactly. New swatches are named "Ostrand <colour text>", or
// "Ostrand <colour text> (<n>)" when that name belongs to a swatch of another colour.

/** The colour text of the colour: RGB as it is; CMYK, Lab and grey through the host's conversion
    to RGB; "#000000" for any other colour space or a failed conversion. Components are clamped to
    0..1, then each is times 255 truncated toward zero. */
std::wstring ColorToHexText(const hs::IColorData& color, const hs::UIDRef& document);

/** The colour text of the swatch; "#000000" for UID 0 or an object without colour data. */
std::wstring SwatchToHexColor(hs::UID swatch, const hs::UIDRef& document);

/** The first colour swatch of the document's swatch list whose colour text equals the text; 0 when
    none (swatches of other classes are skipped). */
hs::UID FindSwatchByColorText(const hs::UIDRef& document, const std::wstring& colorText);

/** The swatch of the name when the list has one (nothing is created); else a new RGB swatch
    (components 0..1) added to the list. 0 when the document has no swatch list or creating the
    colour fails. */
hs::UID CreateRGBSwatch(const std::wstring& name, double red, double green, double blue, const hs::UIDRef& document);

/** The swatch carrying the colour text: the swatch of the first "Ostrand" name that is free or
    holds that colour, else any swatch of that colour, else a new one under the free name. A text of
    7 characters beginning with "#" whose pairs are not hexadecimal raises std::runtime_error
    ("stream decode failure"); any other text that is not a colour creates white. 0 without a
    swatch list. */
hs::UID GetSwatchForColorText(const hs::UIDRef& document, const std::wstring& colorText);

/** GetSwatchForColorText of the value 0xRRGGBB. */
hs::UID GetSwatchForRGB(const hs::UIDRef& document, hs::int32 rgb);
