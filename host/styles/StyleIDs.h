#pragma once
// The IDs of the paragraph and character style hierarchies of a workspace.

#include "host/base/HostIDs.h"

namespace hs {

// Interfaces with published numbers.
inline constexpr PMIID IID_ISTYLEINFO{0x218};
inline constexpr PMIID IID_ISTYLEATTRIBUTES{0x21B};
inline constexpr PMIID IID_ITEXTATTRINT{0x1B04};
inline constexpr PMIID IID_ISTYLEGROUPHIERARCHY{0xCA0B};
inline constexpr PMIID IID_IPARASTYLEGROUPMANAGER{0xCA0C};
inline constexpr PMIID IID_ICHARSTYLEGROUPMANAGER{0xCA0D};
inline constexpr PMIID IID_ISTYLEGROUP{0xCA0E};

// The list-level paragraph attribute; its value is an integer under IID_ITEXTATTRINT.
inline constexpr ClassID kTextAttrListLevelBoss{0x1A418};

// The style objects (UID objects of the workspace's database).
inline constexpr ClassID kParaStyleBoss{0x7F000100};
inline constexpr ClassID kParaStyleGroupBoss{0x7F000101};

// The character styles (block 0x7Fx018xx).
inline constexpr ClassID kCharStyleBoss{0x7F001820};
inline constexpr ClassID kCharStyleGroupBoss{0x7F001821};

// The style commands: rename (item list = the style, new name in string data 0x1007) and load
// styles (item list = the workspace; the file in 0xE03, and the settings 0x1003, 0x1002, 0xCA03).
inline constexpr ClassID kRenameStyleCmdBoss{0xCA97};
inline constexpr ClassID kLoadStylesCmdBoss{0x2BE};
inline constexpr PMIID IID_ILOADSTYLESOPTIONDATA{0xCA03};

inline constexpr ImplementationID kStyleGroupManagerImpl{0x7F100100};
inline constexpr ImplementationID kCharStyleGroupManagerImpl{0x7F101850};
inline constexpr ImplementationID kRenameStyleCmdImpl{0x7F101851};
inline constexpr ImplementationID kLoadStylesCmdImpl{0x7F101852};
inline constexpr ImplementationID kStyleGroupHierarchyImpl{0x7F100101};
inline constexpr ImplementationID kStyleInfoImpl{0x7F100102};
inline constexpr ImplementationID kStyleGroupImpl{0x7F100103};
inline constexpr ImplementationID kStyleAttributesImpl{0x7F100104};
// The load-styles command's option data (0xCA03): an integer of its own, apart from its 0x1002.
inline constexpr ImplementationID kLoadStylesOptionDataImpl{0x7F103F00};

}  // namespace hs
