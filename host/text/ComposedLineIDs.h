#pragma once
// The IDs of the story's composition: its frame list and composer, its composed-line strand and
// the composed-line objects (private block 021: classes 0x7F0021xx, implementations 0x7F1021xx,
// interfaces 0x7F2021xx; the numbers the plug-ins name are the host's published ones).

#include "host/base/HostIDs.h"

namespace hs {

// A composed line (made on request; no UID).
inline constexpr ClassID kComposedLineBoss{0x7F002101};

// Published numbers.
inline constexpr PMIID IID_IFRAMELISTCOMPOSER{0x241};
inline constexpr PMIID IID_ICOMPOSEDLINEGEOMETRY{0x24C};
inline constexpr PMIID IID_ILINESEGMENT{0x2AA};
inline constexpr PMIID IID_IFLAGGEDLINE{0xB308};

// Interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_IFRAMELIST{0x7F202101};
inline constexpr PMIID IID_ICOMPOSEDLINESTRAND{0x7F202102};
inline constexpr PMIID IID_ICOMPOSEDLINE{0x7F202103};
inline constexpr PMIID IID_ICOMPOSEDLINEOWNER{0x7F202104};
inline constexpr PMIID IID_IGLYPHRUN{0x7F202105};

// Implementations.
inline constexpr ImplementationID kFrameListImpl{0x7F102101};
inline constexpr ImplementationID kFrameListComposerImpl{0x7F102102};
inline constexpr ImplementationID kComposedLineStrandImpl{0x7F102103};
inline constexpr ImplementationID kComposedLineImpl{0x7F102104};
inline constexpr ImplementationID kComposedLineOwnerImpl{0x7F102105};
inline constexpr ImplementationID kComposedLineGeometryImpl{0x7F102106};
inline constexpr ImplementationID kLineSegmentImpl{0x7F102107};
inline constexpr ImplementationID kFlaggedLineImpl{0x7F102108};
inline constexpr ImplementationID kGlyphRunImpl{0x7F102109};

}  // namespace hs
