#pragma once
// The IDs of the host's swatches, colours, fills and item visibility.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// (classes 0x7F0010xx, implementations 0x7F1010xx, interfaces 0x7F2010xx, from 0x40 on).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// A colour swatch: a named colour of a document's swatch list.
inline constexpr ClassID kColorSwatchBoss{0x1F05};
// What a swatch renders with (no UID): the swatch's reference.
inline constexpr ClassID kRenderObjectBoss{0x7F001040};

// Commands.
inline constexpr ClassID kCreateColorCmdBoss{0x1F03};
inline constexpr ClassID kAddSwatchCmdBoss{0x1F1A};
inline constexpr ClassID kFillCmdBoss{0x6E4D};
inline constexpr ClassID kHideItemsCmdBoss{0x7F001041};
inline constexpr ClassID kShowItemsCmdBoss{0x7F001042};

// Interfaces with published numbers.
inline constexpr PMIID IID_ISWATCHREFERENCE{0x133};
inline constexpr PMIID IID_INAMEDOBJECT{0x14C};
inline constexpr PMIID IID_ICOLORDATA{0x1F01};
inline constexpr PMIID IID_ISWATCHLIST{0x1F02};
inline constexpr PMIID IID_ICOLOROPTIONS{0x1F04};
inline constexpr PMIID IID_ISWATCHUTILS{0x16D9};
inline constexpr PMIID IID_IFILLDATA{0x6E02};
inline constexpr PMIID IID_IFILLCMDDATA{0x6E30};
inline constexpr PMIID IID_ICOLORUTILS{0x16107};

// Interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_IITEMVISIBILITY{0x7F201040};

// Implementations.
inline constexpr ImplementationID kSwatchListImpl{0x7F101040};
inline constexpr ImplementationID kNamedObjectImpl{0x7F101041};
inline constexpr ImplementationID kColorDataImpl{0x7F101042};
inline constexpr ImplementationID kSwatchReferenceImpl{0x7F101043};
inline constexpr ImplementationID kColorUtilsImpl{0x7F101044};
inline constexpr ImplementationID kSwatchUtilsImpl{0x7F101045};
inline constexpr ImplementationID kFillDataImpl{0x7F101046};
inline constexpr ImplementationID kFillCmdDataImpl{0x7F101047};
inline constexpr ImplementationID kItemVisibilityImpl{0x7F101048};
inline constexpr ImplementationID kCreateColorCmdImpl{0x7F101049};
inline constexpr ImplementationID kAddSwatchCmdImpl{0x7F10104A};
inline constexpr ImplementationID kFillCmdImpl{0x7F10104B};
inline constexpr ImplementationID kVisibilityCmdImpl{0x7F10104C};

// Colour-space codes of colour data.
inline constexpr int32 kColorSpaceRGB = 5;
inline constexpr int32 kColorSpaceCMYK = 6;
inline constexpr int32 kColorSpaceLab = 7;
inline constexpr int32 kColorSpaceGray = 9;

}  // namespace hs
