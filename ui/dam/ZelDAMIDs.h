#pragma once
// The host registrations of the asset panel and of dropping assets onto the layout.

#include "host/base/HostIDs.h"

// The asset flavour of the host's drag and drop: a drag of it carries one asset id.
inline constexpr hs::uint32 kVyDAMFlavor = 0x4D46;

// The asset drag data on the flavour's data-exchange handler (the plug-in's interface prefix).
inline constexpr hs::PMIID IID_IVYDAMSCRAPDATA{0x18621E};

inline constexpr hs::ImplementationID kZelDAMViewImpl{0x18624C};
inline constexpr hs::ImplementationID kVyDAMDNDFlavorHelperImpl{0x18626B};
inline constexpr hs::ImplementationID kVyDAMDEHandlerImpl{0x18626C};
inline constexpr hs::ImplementationID kVyDAMScrapDataImpl{0x18626D};

// The asset palette's classes and widgets: the palette's panel and the view inside it; the
// flavour's data-exchange handler with its scrap data; the drop helper of the layout's targets.
inline constexpr hs::ClassID kZelDAMPanelBoss{0x7F107401};
inline constexpr hs::ClassID kZelDAMViewBoss{0x7F107402};
inline constexpr hs::ClassID kVyDAMHandlerBoss{0x7F107403};
inline constexpr hs::ClassID kVyDAMDropHelperBoss{0x7F107404};
inline constexpr hs::WidgetID kZelDAMPanelWidget{0x7F107401};
inline constexpr hs::WidgetID kZelDAMViewWidget{0x7F107402};
// The name the host's panel list shows.
inline constexpr const char* kDAMPaletteName = "DAM";
