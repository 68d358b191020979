#pragma once
// The host registrations of the annotation tools, their trackers and their feedback.

#include "host/base/HostIDs.h"

// Implementations.
inline constexpr hs::ImplementationID kAnnotTrackerRegisterImpl{0x18624F};
inline constexpr hs::ImplementationID kAnnotTextToolImpl{0x186250};
inline constexpr hs::ImplementationID kAnnotTextTrackerImpl{0x186251};
inline constexpr hs::ImplementationID kAnnotSpriteImpl{0x186252};
inline constexpr hs::ImplementationID kVyAnnotShapeDataImpl{0x186254};
inline constexpr hs::ImplementationID kAnnotSketchToolImpl{0x186255};
inline constexpr hs::ImplementationID kAnnotSketchTrackerImpl{0x186256};
inline constexpr hs::ImplementationID kAnnotSelectToolImpl{0x186257};
inline constexpr hs::ImplementationID kAnnotSelectTrackerImpl{0x186258};
inline constexpr hs::ImplementationID kVyAnnotSelectEventHandlerImpl{0x18625F};

// Interfaces.
inline constexpr hs::PMIID IID_IVYANNOTSHAPEDATA{0x186218};
// The select tool's event handler, on the tool's boss.
inline constexpr hs::PMIID IID_IVYANNOTSELECTEVENTHANDLER{0x18621C};

// Classes: the tools and their trackers (registered for the layout widget in pairs), the sprite
// and the tracker registration.
inline constexpr hs::ClassID kAnnotTextToolBoss{0x186232};
inline constexpr hs::ClassID kAnnotTextTrackerBoss{0x186233};
inline constexpr hs::ClassID kAnnotSketchToolBoss{0x186234};
inline constexpr hs::ClassID kAnnotSketchTrackerBoss{0x186235};
inline constexpr hs::ClassID kAnnotSelectToolBoss{0x186236};
inline constexpr hs::ClassID kAnnotSelectTrackerBoss{0x186237};
inline constexpr hs::ClassID kAnnotSpriteBoss{0x186252};
inline constexpr hs::ClassID kAnnotTrackerRegisterBoss{0x18624F};

// Toolbox widgets of the tools.
inline constexpr hs::WidgetID kAnnotSelectToolWidget{0x186223};
inline constexpr hs::WidgetID kAnnotSketchToolWidget{0x186222};
inline constexpr hs::WidgetID kAnnotTextToolWidget{0x186221};
// The annotation panel's view that takes the keyboard focus after a new note, inside its panel.
inline constexpr hs::WidgetID kAnnotPanelFocusWidget{0x186225};
inline constexpr hs::WidgetID kAnnotPanelFocusPanelWidget{0x18623E};

// The name keys of the tools.
inline constexpr const char* kAnnotSelectToolStringKey = "0x186200kAnnotSelectToolStringKey";
inline constexpr const char* kAnnotSketchToolStringKey = "0x186200kAnnotSketchToolStringKey";
inline constexpr const char* kAnnotTextToolStringKey = "0x186200kAnnotTextToolStringKey";

// The four-character code every annotation tool answers: 'none'.
inline constexpr hs::uint32 kAnnotToolCode = 0x6E6F6E65;
