#pragma once
// The host registrations of the bridge between host panels and JUCE components.

#include "host/base/HostConstants.h"
#include "host/views/ViewIDs.h"

inline constexpr hs::ImplementationID kVyIDCCDragDropSourceImpl{0x186236};
inline constexpr hs::ImplementationID kJucePanelViewImpl{0x186244};
inline constexpr hs::ImplementationID kVyDialogViewImpl{0x186247};
inline constexpr hs::ImplementationID kJuceDlgDialogControllerImpl{0x18624D};

// The widget of a JUCE dialog's view (VyDialogView) in the host dialog's resources.
inline constexpr hs::WidgetID kVyDialogViewWidget{0x186217};
