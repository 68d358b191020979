#pragma once
// The IDs of text adornments (private block 028: classes 0x7F0028xx, implementations 0x7F1028xx,
// interfaces 0x7F2028xx; the service number is the host's published one).

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

namespace hs {

// Providers of the global-text-adornment service answer IGlobalTextAdornment beside
// IK2ServiceProvider.
inline constexpr ServiceID kGlobalTextAdornmentService{0x20D};

inline constexpr PMIID IID_IGLOBALTEXTADORNMENT{0x7F202801};
inline constexpr PMIID IID_ITEXTADORNMENT{0x7F202802};
inline constexpr PMIID IID_IADORNEDRUN{0x7F202803};

// The run an attribute adornment draws (made per draw; no UID).
inline constexpr ClassID kAdornedRunBoss{0x7F002801};
inline constexpr ImplementationID kAdornedRunImpl{0x7F102801};
inline constexpr ImplementationID kAdornedRunGlyphsImpl{0x7F102802};
inline constexpr ImplementationID kAdornedRunSegmentImpl{0x7F102803};

// Adornment draw flags: printing or PDF output (0x200) and "no screen adornments" (0x1000). The
// host sets both when it prints or writes a PDF, neither on screen.
inline constexpr int32 kAdornmentPrintingFlag = 0x200;
inline constexpr int32 kAdornmentNoScreenFlag = 0x1000;
inline constexpr int32 kAdornmentPrintFlags = kAdornmentPrintingFlag | kAdornmentNoScreenFlag;

}  // namespace hs
