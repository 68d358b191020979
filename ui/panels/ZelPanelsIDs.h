#pragma once
// The host registrations of the palettes and their components.

#include "host/base/HostConstants.h"

// The insertion-point mark: the class that the model's insertion-point attribute report adds to the
// runs it adorns, and the adornment behind it.
inline constexpr hs::ClassID kZelInsPointAdornmentBoss{0x18625D};
inline constexpr hs::ImplementationID kZelInsPointAdornmentImpl{0x186286};

// The object property palette: the view's implementation, and the classes and widgets of its panel
// and of the view inside it.
inline constexpr hs::ImplementationID kZelObjectPropertyViewImpl{0x186282};
inline constexpr hs::ClassID kZelObjectPropertyPanelBoss{0x7F106000};
inline constexpr hs::ClassID kZelObjectPropertyViewBoss{0x7F106001};
inline constexpr hs::WidgetID kZelObjectPropertyPanelWidget{0x7F106000};
inline constexpr hs::WidgetID kZelObjectPropertyViewWidget{0x7F106001};
// The name the host's panel list shows.
inline constexpr const char* kObjectPropertyPaletteName = "Object Properties";

// The content palette: the view's implementation, and the classes and widgets of its panel and of
// the view inside it.
inline constexpr hs::ImplementationID kVyContentViewImpl{0x186246};
inline constexpr hs::ClassID kZelContentPanelBoss{0x7F107200};
inline constexpr hs::ClassID kZelContentViewBoss{0x7F107201};
inline constexpr hs::WidgetID kZelContentPanelWidget{0x7F107200};
inline constexpr hs::WidgetID kZelContentViewWidget{0x7F107201};
inline constexpr const char* kContentPaletteName = "Content";
