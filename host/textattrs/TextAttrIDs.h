#pragma once
// The IDs of the host's text formatting: attribute values, composed styles, the scanner, fonts
// and table attributes.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx018xx block (classes 0x7F0018xx, implementations
// 0x7F1018xx, interfaces 0x7F2018xx).

#include "host/base/HostIDs.h"

namespace hs {

// Value interfaces of text attributes. Several numbers are also attribute classes (0x1B01 the
// text colour, 0x1B02 the font style, ...): classes and interfaces are separate name spaces.
inline constexpr PMIID IID_ITEXTATTRUID{0x1B01};
inline constexpr PMIID IID_ITEXTATTRBOOLEAN{0x1B02};
inline constexpr PMIID IID_ITEXTATTRCLASSID{0x1B03};
inline constexpr PMIID IID_ITEXTATTRTABS{0x1B05};
inline constexpr PMIID IID_ITEXTATTRREALNUMBER{0x1B06};
inline constexpr PMIID IID_ITEXTATTRINT16{0x1B07};
inline constexpr PMIID IID_ITEXTATTRSTRING{0x1B08};
inline constexpr PMIID IID_ITEXTATTRALIGNMENT{0x1B09};
inline constexpr PMIID IID_ITEXTATTRHYPHENMODE{0x1B0B};
inline constexpr PMIID IID_ITEXTATTRCAPITALMODE{0x1B0C};
inline constexpr PMIID IID_ITEXTATTRFONTSTYLE{0x1B0D};
inline constexpr PMIID IID_ITEXTATTRKEEPMODE{0x1B0E};
inline constexpr PMIID IID_ITEXTATTRPOSITIONMODE{0x1B0F};
inline constexpr PMIID IID_ITEXTATTRUNDERLINEMODE{0x1B10};
inline constexpr PMIID IID_ITEXTATTRRULEWIDTH{0x1B13};
inline constexpr PMIID IID_ITEXTATTRGRIDALIGNMENT{0x1B18};
inline constexpr PMIID IID_ITEXTATTRINT64{0x1B6E};
inline constexpr PMIID IID_ITEXTATTRBOOL{0x4218};
inline constexpr PMIID IID_ITEXTATTROTFEATURELIST{0x4226};
inline constexpr PMIID IID_ITEXTATTRCLASSIDREF{0x1A400};
inline constexpr PMIID IID_ITEXTATTRLISTTYPE{0x1A401};
inline constexpr PMIID IID_ITEXTATTRBULLETCHAR{0x1A403};

// The value of any catalogued attribute described by text (ITextAttrDisplayText).
inline constexpr PMIID IID_ITEXTATTRDISPLAYTEXT{0x9301};

// Value interfaces of table and cell attributes.
inline constexpr PMIID IID_ITABLEATTRREALNUMBER{0xB614};
inline constexpr PMIID IID_ITABLEATTRENUM{0xB602};
inline constexpr PMIID IID_ITABLEATTRINT32{0xB61D};
inline constexpr PMIID IID_ITABLEATTRBOOLEAN{0xB648};
inline constexpr PMIID IID_ITABLEATTRINTPAIR{0xB626};
inline constexpr PMIID IID_ITABLEATTRUID{0xB61C};
inline constexpr PMIID IID_ITABLEATTRGRADIENT{0xB64A};

// Implementations of the value interfaces (one per interface).
inline constexpr ImplementationID kTextAttrUIDImpl{0x7F101800};
inline constexpr ImplementationID kTextAttrBooleanImpl{0x7F101801};
inline constexpr ImplementationID kTextAttrClassIDImpl{0x7F101802};
inline constexpr ImplementationID kTextAttrTabsImpl{0x7F101803};
inline constexpr ImplementationID kTextAttrRealNumberImpl{0x7F101804};
inline constexpr ImplementationID kTextAttrInt16Impl{0x7F101805};
inline constexpr ImplementationID kTextAttrStringImpl{0x7F101806};
inline constexpr ImplementationID kTextAttrAlignmentImpl{0x7F101807};
inline constexpr ImplementationID kTextAttrHyphenModeImpl{0x7F101808};
inline constexpr ImplementationID kTextAttrCapitalModeImpl{0x7F101809};
inline constexpr ImplementationID kTextAttrFontStyleImpl{0x7F10180A};
inline constexpr ImplementationID kTextAttrKeepModeImpl{0x7F10180B};
inline constexpr ImplementationID kTextAttrPositionModeImpl{0x7F10180C};
inline constexpr ImplementationID kTextAttrUnderlineModeImpl{0x7F10180D};
inline constexpr ImplementationID kTextAttrRuleWidthImpl{0x7F10180E};
inline constexpr ImplementationID kTextAttrGridAlignmentImpl{0x7F10180F};
inline constexpr ImplementationID kTextAttrInt64Impl{0x7F101810};
inline constexpr ImplementationID kTextAttrBoolImpl{0x7F101811};
inline constexpr ImplementationID kTextAttrOTFeatureListImpl{0x7F101812};
inline constexpr ImplementationID kTextAttrClassIDRefImpl{0x7F101813};
inline constexpr ImplementationID kTextAttrListTypeImpl{0x7F101814};
inline constexpr ImplementationID kTextAttrBulletCharImpl{0x7F101815};
inline constexpr ImplementationID kTextAttrDisplayTextImpl{0x7F101816};
inline constexpr ImplementationID kTableAttrRealNumberImpl{0x7F101820};
inline constexpr ImplementationID kTableAttrEnumImpl{0x7F101821};
inline constexpr ImplementationID kTableAttrInt32Impl{0x7F101822};
inline constexpr ImplementationID kTableAttrBooleanImpl{0x7F101823};
inline constexpr ImplementationID kTableAttrIntPairImpl{0x7F101824};
inline constexpr ImplementationID kTableAttrUIDImpl{0x7F101825};
inline constexpr ImplementationID kTableAttrGradientImpl{0x7F101826};

// The composed style of a text position and its facets, the scanner of a story and the style
// flags of a story.
inline constexpr PMIID IID_ICOMPOSEDSTYLE{0x7F201800};
inline constexpr PMIID IID_ICOMPOSITIONSTYLE{0x210};
inline constexpr PMIID IID_ISPACINGSTYLE{0x214};
inline constexpr PMIID IID_IHYPHENATIONSTYLE{0x22F};
inline constexpr PMIID IID_IGRIDALIGNMENTSTYLE{0x420E};
inline constexpr PMIID IID_ILISTSTYLE{0x1A402};
inline constexpr PMIID IID_ITEXTSCANNER{0x233};
inline constexpr PMIID IID_ISTYLEFLAGS{0xA27E};

inline constexpr ClassID kComposedStyleBoss{0x7F001800};

inline constexpr ImplementationID kComposedStyleImpl{0x7F101830};
inline constexpr ImplementationID kCompositionStyleImpl{0x7F101831};
inline constexpr ImplementationID kSpacingStyleImpl{0x7F101832};
inline constexpr ImplementationID kHyphenationStyleImpl{0x7F101833};
inline constexpr ImplementationID kGridAlignmentStyleImpl{0x7F101834};
inline constexpr ImplementationID kListStyleImpl{0x7F101835};
inline constexpr ImplementationID kTextScannerImpl{0x7F101836};
inline constexpr ImplementationID kStyleFlagsImpl{0x7F101837};

}  // namespace hs
