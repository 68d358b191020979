#pragma once
// The IDs of the layout view's window port, graphics contexts, sprites and snapping (private
// block 029).

#include "host/base/HostIDs.h"

namespace hs {

// On the layout view boss.
inline constexpr PMIID IID_IWINDOWPORT{0x7F202901};
inline constexpr PMIID IID_ISNAPTO{0x7F202903};
// A sprite's boss answers it (the plug-in's CSprite).
inline constexpr PMIID IID_ISPRITE{0x7F202902};

inline constexpr ImplementationID kWindowPortImpl{0x7F102901};
inline constexpr ImplementationID kSnapToImpl{0x7F102902};

// The host's text tool, a tool of the default tool type and of kind 1.
inline constexpr ClassID kTextToolBoss{0x1D303};

}  // namespace hs
