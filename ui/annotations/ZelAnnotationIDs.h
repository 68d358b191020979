#pragma once
// The host registrations of the annotation feature of the user-interface plug-in.

#include "host/base/HostIDs.h"

inline constexpr hs::ImplementationID kVyAnnotDocImpl{0x186259};
inline constexpr hs::ImplementationID kVyAnnotViewImpl{0x18625C};

// The annotation palette's classes and widgets: the palette's panel and the view inside it.
inline constexpr hs::ClassID kVyAnnotPanelBoss{0x18625B};
inline constexpr hs::ClassID kVyAnnotViewBoss{0x18625C};
inline constexpr hs::WidgetID kVyAnnotPanelWidget{0x18625B};
inline constexpr hs::WidgetID kVyAnnotViewWidget{0x18625C};
// The name the host's panel list shows.
inline constexpr const char* kAnnotPaletteName = "Annotations";

// The model plug-in's command class that stores the annotation defaults in the session's
// preferences.
inline constexpr hs::ClassID kVyKelSetAnnotDefaultValuesCmdBoss{0xC1A44};
