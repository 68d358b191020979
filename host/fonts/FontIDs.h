#pragma once
// The IDs of the host's fonts: the font manager, font objects and instances, font families and
// the font group list of a workspace.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx018xx block of text formatting (0x7Fx01810 onwards).

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

namespace hs {

inline constexpr PMIID IID_IFONTMGR{0x3E01};
inline constexpr PMIID IID_IFONTFAMILY{0x3E03};
inline constexpr PMIID IID_IFONTGROUPLIST{0x3E04};
inline constexpr PMIID IID_IGLYPHUTILS{0x2B5};
inline constexpr PMIID IID_IPMFONT{0x7F201810};
inline constexpr PMIID IID_IFONTINSTANCE{0x7F201811};

// A font face (no UID), an instance of it at a size (no UID), a font family (a UID object of a
// workspace's database) and the utilities boss's glyph utility.
inline constexpr ClassID kPMFontBoss{0x7F001810};
inline constexpr ClassID kFontInstanceBoss{0x7F001811};
inline constexpr ClassID kFontFamilyBoss{0x7F001812};

inline constexpr ImplementationID kFontMgrImpl{0x7F101840};
inline constexpr ImplementationID kPMFontImpl{0x7F101841};
inline constexpr ImplementationID kFontInstanceImpl{0x7F101842};
inline constexpr ImplementationID kFontFamilyImpl{0x7F101843};
inline constexpr ImplementationID kFontGroupListImpl{0x7F101844};
inline constexpr ImplementationID kGlyphUtilsImpl{0x7F101845};

// The flags and the hinting value callers pass to the font manager unchanged.
inline constexpr int32 kFontMgrFlags = 0x40000000;
inline constexpr PMReal kFontMgrHinting = 0.7;

}  // namespace hs
