#pragma once
// The IDs of the host's object libraries.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// (classes 0x7F0010xx, implementations 0x7F1010xx, interfaces 0x7F2010xx, from 0x80 on).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// The root of a library's database: its assets are its children.
inline constexpr ClassID kLibraryBoss{0x7F001080};
// The library panel service and its entries (no UID).
inline constexpr ClassID kLibraryPanelServiceBoss{0x7F001081};
inline constexpr ClassID kLibraryPanelEntryBoss{0x7F001082};
inline constexpr ClassID kCloseLibraryCmdBoss{0x7F001083};

// Interfaces with published numbers.
inline constexpr PMIID IID_ILIBRARYPANELSERVICE{0x9801};
inline constexpr PMIID IID_ILIBRARYUTILS{0x9809};
inline constexpr PMIID IID_ILIBRARYREFERENCE{0x9812};
inline constexpr PMIID IID_ILIBRARYLIST{0x9823};
inline constexpr PMIID IID_ILIBRARYMETADATA{0x9825};

// Implementations.
inline constexpr ImplementationID kLibraryMetadataImpl{0x7F101080};
inline constexpr ImplementationID kLibraryUtilsImpl{0x7F101081};
inline constexpr ImplementationID kLibraryListImpl{0x7F101082};
inline constexpr ImplementationID kLibraryPanelServiceImpl{0x7F101083};
inline constexpr ImplementationID kLibraryServiceProviderImpl{0x7F101084};
inline constexpr ImplementationID kCloseLibraryCmdImpl{0x7F101085};
inline constexpr ImplementationID kLibraryReferenceImpl{0x7F101086};

// Services: the library panel service.
inline constexpr ServiceID kLibraryPanelService{0x9801};

}  // namespace hs
