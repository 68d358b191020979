#pragma once
// The IDs of draw events and the drawing of views (private block 023).

#include "host/base/HostIDs.h"

namespace hs {

// Providers of the draw-event-handler service answer IDrawEventHandler beside IK2ServiceProvider.
inline constexpr ServiceID kDrawEventHandlerService{0x1602};
inline constexpr PMIID IID_IDRAWEVENTHANDLER{0x7F202321};
// On the utils boss: whether the drawing goes into a PDF.
inline constexpr PMIID IID_IPDFDRAWUTILS{0x25D1};
inline constexpr ImplementationID kPDFDrawUtilsImpl{0x7F102321};

// The messages of a drawn spread, in the order DrawView sends them.
inline constexpr DrawMessageID kDrawSpreadMessage{10500};
inline constexpr DrawMessageID kBeginSpreadMessage{10501};
inline constexpr DrawMessageID kEndSpreadMessage{10502};
inline constexpr DrawMessageID kDrawSpreadPageMessage{10503};
inline constexpr DrawMessageID kBeginSpreadPageMessage{10504};
inline constexpr DrawMessageID kEndSpreadPageMessage{10505};
inline constexpr DrawMessageID kDrawLayerMessage{10506};
inline constexpr DrawMessageID kBeginLayerMessage{10507};
inline constexpr DrawMessageID kEndLayerMessage{10508};
inline constexpr DrawMessageID kDrawPageMessage{10509};
inline constexpr DrawMessageID kBeginPageMessage{10510};
inline constexpr DrawMessageID kEndPageMessage{10511};
inline constexpr DrawMessageID kDrawGroupMessage{10512};
inline constexpr DrawMessageID kBeginGroupMessage{10513};
inline constexpr DrawMessageID kEndGroupMessage{10514};
inline constexpr DrawMessageID kDrawItemMessage{10518};
inline constexpr DrawMessageID kBeginItemMessage{10519};
inline constexpr DrawMessageID kEndItemMessage{10520};
inline constexpr DrawMessageID kDrawMasterMessage{10521};
inline constexpr DrawMessageID kBeginMasterMessage{10522};
inline constexpr DrawMessageID kEndMasterMessage{10523};

// Draw-event flag: the drawing is printed or exported.
inline constexpr uint32 kDrawPrintingFlag = 0x200;

// What a view's drawing goes to: the screen, a printer, or a PDF.
enum class DrawMode { kScreen, kPrint, kPDF };

}  // namespace hs
