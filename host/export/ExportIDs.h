#pragma once
// The IDs of the host's export: PDF export and its presets, snapshots, image export and books.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// (classes 0x7F0017xx, implementations 0x7F1017xx, interfaces 0x7F2017xx).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// A PDF export preset (an entry of the session workspace's preset list).
inline constexpr ClassID kPDFPresetBoss{0x7F001701};

// Commands.
inline constexpr ClassID kAddPDFPresetCmdBoss{0x2514};
inline constexpr ClassID kDeletePDFPresetCmdBoss{0x2515};

// Interfaces with published numbers.
inline constexpr PMIID IID_IPDFEXPORTPREFS{0x2507};
inline constexpr PMIID IID_IPDFPRESETLIST{0x2513};
inline constexpr PMIID IID_IPDFPRESETCMDDATA{0xBC06};

// Implementations.
inline constexpr ImplementationID kPDFExportPrefsImpl{0x7F101701};
inline constexpr ImplementationID kPDFPresetListImpl{0x7F101702};
inline constexpr ImplementationID kPDFPresetCmdDataImpl{0x7F101703};
inline constexpr ImplementationID kAddPDFPresetCmdImpl{0x7F101704};
inline constexpr ImplementationID kDeletePDFPresetCmdImpl{0x7F101705};

}  // namespace hs
