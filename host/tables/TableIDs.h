#pragma once
// The IDs of the host's tables.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx00Fxx block of the tables.

#include "host/text/TextIDs.h"

namespace hs {

// Bosses. The table frame is the owned item anchored in the story (U+0016); its table model
// holds the grid and reaches the cells' threads.
inline constexpr ClassID kTableFrameBoss{0xB651};
inline constexpr ClassID kTableModelBoss{0x7F000F00};
// Cell kinds. The content of a graphic cell is also an object of the graphic kind's class: the
// parent of the cell's frame, linked to its table (0xCA38).
inline constexpr ClassID kTextCellContentBoss{0xB665};
inline constexpr ClassID kGraphicCellContentBoss{0x10468};

// Interfaces with published numbers.
inline constexpr PMIID IID_ITABLEMODEL{0xB606};
inline constexpr PMIID IID_ITABLEUTILS{0xB624};
inline constexpr PMIID IID_ITABLEFRAME{0xB62E};
inline constexpr PMIID IID_ITABLECOMMANDS{0xB63B};
inline constexpr PMIID IID_ITABLETEXTCONTAINER{0xB64F};
inline constexpr PMIID IID_ITABLECELLTHREADS{0x26C};
inline constexpr PMIID IID_ITABLEGEOMETRY{0xB61E};
inline constexpr PMIID IID_ITABLECELLLINK{0xCA38};
inline constexpr PMIID IID_ITABLEATTRACCESSOR{0xB612};

// Implementations.
inline constexpr ImplementationID kTableModelImpl{0x7F100F00};
inline constexpr ImplementationID kTableFrameImpl{0x7F100F01};
inline constexpr ImplementationID kTableCellThreadsImpl{0x7F100F02};
inline constexpr ImplementationID kTableTextContainerImpl{0x7F100F03};
inline constexpr ImplementationID kTableUtilsImpl{0x7F100F04};
inline constexpr ImplementationID kTableCommandsImpl{0x7F100F05};
inline constexpr ImplementationID kTableGeometryImpl{0x7F100F06};
inline constexpr ImplementationID kTableCellLinkImpl{0x7F100F07};
inline constexpr ImplementationID kTableFrameHierarchyImpl{0x7F100F08};
// Table attributes (block 0x7Fx018xx of text formatting).
inline constexpr PMIID IID_ITABLEATTRSTORE{0x7F201860};
inline constexpr ImplementationID kTableAttrAccessorImpl{0x7F101860};
inline constexpr ImplementationID kTableAttrStoreImpl{0x7F101861};

}  // namespace hs
