#pragma once
// The IDs of the host's scrap: the session clipboard, copy and paste, and the host copy utility.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// (classes 0x7F0010xx, implementations 0x7F1010xx, interfaces 0x7F2010xx, from 0x60 on).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// The root of the scrap's database.
inline constexpr ClassID kScrapRootBoss{0x7F001060};

// Commands.
inline constexpr ClassID kCopyToScrapCmdBoss{0xF04};
inline constexpr ClassID kPasteCmdBoss{0xF05};
inline constexpr ClassID kPasteIntoFrameCmdBoss{0xF07};
// Commands the plug-ins react to that no host operation issues: ordinary commands over an item
// list that change nothing (RunInsideCommand runs code inside one).
inline constexpr ClassID kInertCommandClasses[] = {ClassID{0xF0C},  ClassID{0x21C},  ClassID{0x212},
                                                   ClassID{0x170F}, ClassID{0x250C}, ClassID{0x2C1E}};

// Interfaces with published numbers.
inline constexpr PMIID IID_ICOPYCMDDATA{0xF01};
inline constexpr PMIID IID_IPAGEITEMSCRAPDATA{0xF03};
inline constexpr PMIID IID_ICLIPBOARDCONTROLLER{0x7514};
inline constexpr PMIID IID_IHOSTCOPYUTILS{0x16102};
inline constexpr PMIID IID_ISCRAPUTILS{0x16103};

// Implementations.
inline constexpr ImplementationID kClipboardControllerImpl{0x7F101060};
inline constexpr ImplementationID kPageItemScrapDataImpl{0x7F101061};
inline constexpr ImplementationID kCopyCmdDataImpl{0x7F101062};
inline constexpr ImplementationID kCopyToScrapCmdImpl{0x7F101063};
inline constexpr ImplementationID kPasteCmdImpl{0x7F101064};
inline constexpr ImplementationID kPasteIntoFrameCmdImpl{0x7F101065};
inline constexpr ImplementationID kHostCopyUtilsImpl{0x7F101066};
inline constexpr ImplementationID kInertCmdImpl{0x7F101067};
inline constexpr ImplementationID kScrapUtilsImpl{0x7F101068};

// The copy context of the session (copies of objects between databases).
inline constexpr PMIID IID_ICOPYCONTEXT{0x159};
inline constexpr ImplementationID kCopyContextImpl{0x7F102202};

// The flavour of page items on the clipboard.
inline constexpr uint32 kPageItemFlavor = 0x50474954;  // 'PGIT'

}  // namespace hs
