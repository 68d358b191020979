#pragma once
// The IDs of the host's hyperlinks: sources, destinations, bookmarks and the document's table.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// (classes 0x7F0010xx, implementations 0x7F1010xx, interfaces 0x7F2010xx, from 0xA0 on).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

inline constexpr ClassID kHyperlinkBoss{0x7F0010A0};
inline constexpr ClassID kHyperlinkTextSourceBoss{0x7F0010A1};
inline constexpr ClassID kHyperlinkPageItemSourceBoss{0x7F0010A2};
inline constexpr ClassID kHyperlinkDestinationBoss{0x7F0010A3};
inline constexpr ClassID kHyperlinkTextPositionBoss{0x7F0010A4};
inline constexpr ClassID kBookmarkBoss{0x7F0010A5};
// What SBOSRefInstantiate makes of a text source's range (no UID).
inline constexpr ClassID kTextRangeBoss{0x7F0010A6};

// Interfaces with published numbers.
inline constexpr PMIID IID_ITEXTRANGE{0xCA10};
inline constexpr PMIID IID_IHYPERLINKTABLE{0x13501};
inline constexpr PMIID IID_IHYPERLINK{0x13502};
inline constexpr PMIID IID_IHYPERLINKDESTINATION{0x13503};
inline constexpr PMIID IID_IHYPERLINKSOURCE{0x13504};
inline constexpr PMIID IID_IPAGEITEMHYPERLINKSOURCE{0x1350B};
inline constexpr PMIID IID_IHYPERLINKANCHORDATA{0x1350D};
inline constexpr PMIID IID_IHYPERLINKBOOKMARK{0x13511};
inline constexpr PMIID IID_IANCHOREDTEXTPOSITION{0x13528};
inline constexpr PMIID IID_IHYPERLINKSOURCERANGEDATA{0x13529};
inline constexpr PMIID IID_IHYPERLINKUTILS{0x1352A};

// Implementations.
inline constexpr ImplementationID kHyperlinkTableImpl{0x7F1010A0};
inline constexpr ImplementationID kHyperlinkImpl{0x7F1010A1};
inline constexpr ImplementationID kHyperlinkSourceImpl{0x7F1010A2};
inline constexpr ImplementationID kHyperlinkSourceRangeDataImpl{0x7F1010A3};
inline constexpr ImplementationID kPageItemHyperlinkSourceImpl{0x7F1010A4};
inline constexpr ImplementationID kHyperlinkDestinationImpl{0x7F1010A5};
inline constexpr ImplementationID kHyperlinkAnchorDataImpl{0x7F1010A6};
inline constexpr ImplementationID kAnchoredTextPositionImpl{0x7F1010A7};
inline constexpr ImplementationID kHyperlinkBookmarkImpl{0x7F1010A8};
inline constexpr ImplementationID kHyperlinkUtilsImpl{0x7F1010A9};
inline constexpr ImplementationID kTextRangeImpl{0x7F1010AA};

// Destination types.
inline constexpr int32 kTextAnchorDestination = 0;
inline constexpr int32 kURLDestination = 2;
// The kind of a text source's range reference.
inline constexpr int32 kTextSourceRangeKind = 1;

}  // namespace hs
