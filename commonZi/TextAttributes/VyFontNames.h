#pragma once
// The font family and style names in force at a position of an attribute's source.

#include "host/base/HostTypes.h"

#include <string>

class VyAttributes;

/** With a composed style at the position: when its font status is not 0, the names of the run's
    own font family (class 0x1B2B) and font style (0x1B02) attributes through the font utilities;
    otherwise the names of the composed style's font. False, with nothing set, when a step fails. */
bool VyReadFontNames(const VyAttributes& attribute, hs::int32 position, std::wstring* family, std::wstring* style);
