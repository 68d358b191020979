#pragma once
// The host registrations of the palettes that follow the layout selection: import, template box and
// tool information.

#include "host/base/HostConstants.h"

// The import palette: the view's implementation, and the classes and widgets of its panel and of the
// view inside it.
inline constexpr hs::ImplementationID kZelImportViewImpl{0x186283};
inline constexpr hs::ClassID kZelImportPanelBoss{0x7F107A00};
inline constexpr hs::ClassID kZelImportViewBoss{0x7F107A01};
inline constexpr hs::WidgetID kZelImportPanelWidget{0x7F107A00};
inline constexpr hs::WidgetID kZelImportViewWidget{0x7F107A01};
inline constexpr const char* kImportPaletteName = "Import";

// The template-box palette.
inline constexpr hs::ImplementationID kZelTemplateBoxViewImpl{0x186284};
inline constexpr hs::ClassID kZelTemplateBoxPanelBoss{0x7F107A02};
inline constexpr hs::ClassID kZelTemplateBoxViewBoss{0x7F107A03};
inline constexpr hs::WidgetID kZelTemplateBoxPanelWidget{0x7F107A02};
inline constexpr hs::WidgetID kZelTemplateBoxViewWidget{0x7F107A03};
inline constexpr const char* kTemplateBoxPaletteName = "Template Box";

// The tool-information palette.
inline constexpr hs::ImplementationID kZelToolInfoViewImpl{0x186285};
inline constexpr hs::ClassID kZelToolInfoPanelBoss{0x7F107A04};
inline constexpr hs::ClassID kZelToolInfoViewBoss{0x7F107A05};
inline constexpr hs::WidgetID kZelToolInfoPanelWidget{0x7F107A04};
inline constexpr hs::WidgetID kZelToolInfoViewWidget{0x7F107A05};
inline constexpr const char* kToolInfoPaletteName = "Tool Information";
