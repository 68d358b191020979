#pragma once
// The IDs of the host's interactive side: layout views, control views, panels, dialogs and drag
// sources.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx00Exx block (classes 0x7F000Exx, implementations
// 0x7F100Exx, interfaces 0x7F200Exx).

#include "host/base/HostConstants.h"

namespace hs {

// Bosses.
inline constexpr ClassID kLayoutViewBoss{0x7F000E00};
inline constexpr ClassID kSetCurrentSpreadCmdBoss{0x7F000E01};
// The host object of an open palette's or dialog's window.
inline constexpr ClassID kPaletteWindowBoss{0x7F000E02};
inline constexpr ClassID kDragDropControllerBoss{0x7F000E03};

// Interfaces with published numbers.
// The parent-window interface a control view finds with QueryParentFor (the window boss answers it;
// the application boss answers the same number with IApplication).
inline constexpr PMIID IID_IPARENTWINDOW{0x112};
inline constexpr PMIID IID_IDIALOG{0x601};
inline constexpr PMIID IID_IPANELCONTROLDATA{0x607};
inline constexpr PMIID IID_IDRAGDROPSOURCE{0x7502};

// Private interfaces.
inline constexpr PMIID IID_ILAYOUTCONTROLDATA{0x7F200E00};
inline constexpr PMIID IID_ILAYOUTVIEWUTILS{0x7F200E01};
inline constexpr PMIID IID_ICONTROLVIEW{0x7F200E02};
inline constexpr PMIID IID_IPALETTESERVICES{0x7F200E03};
inline constexpr PMIID IID_IDIALOGCONTROLLER{0x7F200E04};
inline constexpr PMIID IID_IDRAGDROPCONTROLLER{0x7F200E05};
inline constexpr PMIID IID_IDATAEXCHANGEHANDLER{0x7F200E06};
inline constexpr PMIID IID_IWINDOWDATA{0x7F200E07};

// Implementations.
inline constexpr ImplementationID kLayoutControlDataImpl{0x7F100E00};
inline constexpr ImplementationID kSetCurrentSpreadCmdImpl{0x7F100E01};
inline constexpr ImplementationID kLayoutViewUtilsImpl{0x7F100E02};
inline constexpr ImplementationID kPaletteServicesImpl{0x7F100E03};
inline constexpr ImplementationID kWindowDataImpl{0x7F100E04};
inline constexpr ImplementationID kPanelControlDataImpl{0x7F100E05};
inline constexpr ImplementationID kDragDropControllerImpl{0x7F100E06};
inline constexpr ImplementationID kDataExchangeHandlerImpl{0x7F100E07};
// Host implementations a plug-in's widget class may bind: a plain control view, a plain palette
// panel view and a dialog controller that adds nothing.
inline constexpr ImplementationID kDefaultControlViewImpl{0x7F100E08};
inline constexpr ImplementationID kDefaultPanelViewImpl{0x7F100E09};
inline constexpr ImplementationID kDefaultDialogControllerImpl{0x7F100E0A};
inline constexpr ImplementationID kDialogImpl{0x7F100E0B};

}  // namespace hs
