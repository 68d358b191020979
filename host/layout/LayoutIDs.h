#pragma once
// The IDs of the host's layout: spreads, pages, layers, page items, their utilities and commands.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx00Bxx block of the layout (classes 0x7F000Bxx,
// implementations 0x7F100Bxx, interfaces 0x7F200Bxx).

#include "host/documents/DocumentConstants.h"

namespace hs {

// Bosses. Spreads (kSpreadBoss), pages (kPageBoss) and frames (kFrameItemBoss, 0x6201: graphic,
// text and empty frames) are declared with the documents. A master spread is a spread of the
// master-spread list.
inline constexpr ClassID kDocLayerBoss{0x7F000B00};
inline constexpr ClassID kSpreadLayerBoss{0x7F000B01};
inline constexpr ClassID kGroupItemBoss{0x7F000B02};
inline constexpr ClassID kGuideItemBoss{0x7F000B03};
// A page item whose text is reached through 0xB301 rather than through graphic-frame data.
inline constexpr ClassID kTextPathItemBoss{0x7F000B04};
// Classes the plug-ins test items against. The text tier defines the inline (its anchored item);
// no stand-in item has the spline class, fixtures may make it.
inline constexpr ClassID kSplineItemBoss{0x401};
inline constexpr ClassID kInlineBoss{0x262};

// Commands.
inline constexpr ClassID kItemsAddedCmdBoss{0x2C19};
inline constexpr ClassID kLockPositionCmdBoss{0x2C21};
inline constexpr ClassID kTranslateCmdBoss{0x2C44};
inline constexpr ClassID kDuplicateCmdBoss{0x1406};
inline constexpr ClassID kDeleteCmdBoss{0xF02};
inline constexpr ClassID kMoveToLayerCmdBoss{0x30A};
inline constexpr ClassID kDeletePageCmdBoss{0x509};
inline constexpr ClassID kNewSpreadCmdBoss{0x505};
inline constexpr ClassID kMovePageCmdBoss{0x50A};
inline constexpr ClassID kDuplicatePagesCmdBoss{0x557};
inline constexpr ClassID kNewFrameCmdBoss{0x7F000B10};
inline constexpr ClassID kSetBoundsCmdBoss{0x7F000B11};
inline constexpr ClassID kTransformCmdBoss{0x7F000B12};

// Interfaces with published numbers.
inline constexpr PMIID IID_ILAYERLIST{0x301};
inline constexpr PMIID IID_IDOCUMENTLAYER{0x302};
inline constexpr PMIID IID_ISPREADLAYER{0x303};
inline constexpr PMIID IID_ILAYERUTILS{0x30C};
inline constexpr PMIID IID_ISPREADLIST{0x501};
inline constexpr PMIID IID_ISPREAD{0x502};
inline constexpr PMIID IID_IMOVEPAGEDATA{0x505};
inline constexpr PMIID IID_IMARGINS{0x513};
inline constexpr PMIID IID_INEWSPREADCMDDATA{0x516};
inline constexpr PMIID IID_IPAGELIST{0x52C};
inline constexpr PMIID IID_ILAYOUTUTILS{0x832};
inline constexpr PMIID IID_IDUPLICATEPAGESDATA{0x1005};
inline constexpr PMIID IID_IMASTERSPREADLIST{0x1401};
inline constexpr PMIID IID_ICOPYDATALIST{0x1404};
inline constexpr PMIID IID_IGEOMETRY{0x16C8};
inline constexpr PMIID IID_ITRANSFORMFACADE{0x16CA};
inline constexpr PMIID IID_IGRAPHICFRAMEDATA{0x16CD};
inline constexpr PMIID IID_IHIERARCHY{0x2C04};
inline constexpr PMIID IID_ITRANSFORM{0x2C07};
inline constexpr PMIID IID_IITEMLOCK{0x2C19};
inline constexpr PMIID IID_IPAGEITEMADORNMENTLIST{0x2C25};
inline constexpr PMIID IID_IPAGEITEMTYPEUTILS{0x2C38};
inline constexpr PMIID IID_IPATHUTILS{0x2C39};
inline constexpr PMIID IID_ICOPYUTILS{0x2C41};
inline constexpr PMIID IID_IHIERARCHYUTILS{0x2C45};
inline constexpr PMIID IID_IITEMLOCKDATA{0x2C50};
inline constexpr PMIID IID_ITRANSFORMUTILS{0x2C59};
inline constexpr PMIID IID_IBOUNDSUTILS{0x2C5A};
inline constexpr PMIID IID_ILOCKUTILS{0x2C70};
inline constexpr PMIID IID_IDESCRIPTION{0x2C75};
inline constexpr PMIID IID_ITEXTCARRIER{0xB301};
inline constexpr PMIID IID_IALTERNATEFRAME{0xB30B};

// Interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_IPAGEMASTER{0x7F200B00};
inline constexpr PMIID IID_ISECTIONLIST{0x7F200B01};
inline constexpr PMIID IID_ITRANSFORMCMDDATA{0x7F200B02};
inline constexpr PMIID IID_IBOUNDSCMDDATA{0x7F200B03};
inline constexpr PMIID IID_IDUPLICATECMDDATA{0x7F200B04};
inline constexpr PMIID IID_INEWFRAMECMDDATA{0x7F200B05};

// Implementations.
inline constexpr ImplementationID kHierarchyImpl{0x7F100B00};
inline constexpr ImplementationID kGeometryImpl{0x7F100B01};
inline constexpr ImplementationID kGroupGeometryImpl{0x7F100B02};
inline constexpr ImplementationID kSpreadGeometryImpl{0x7F100B03};
inline constexpr ImplementationID kTransformImpl{0x7F100B04};
inline constexpr ImplementationID kTransformFacadeImpl{0x7F100B05};
inline constexpr ImplementationID kSpreadListImpl{0x7F100B06};
inline constexpr ImplementationID kMasterSpreadListImpl{0x7F100B07};
inline constexpr ImplementationID kSpreadImpl{0x7F100B08};
inline constexpr ImplementationID kPageListImpl{0x7F100B09};
inline constexpr ImplementationID kSectionListImpl{0x7F100B0A};
inline constexpr ImplementationID kMarginsImpl{0x7F100B0B};
inline constexpr ImplementationID kPageMasterImpl{0x7F100B0C};
inline constexpr ImplementationID kLayerListImpl{0x7F100B0D};
inline constexpr ImplementationID kDocumentLayerImpl{0x7F100B0E};
inline constexpr ImplementationID kSpreadLayerImpl{0x7F100B0F};
inline constexpr ImplementationID kLayerUtilsImpl{0x7F100B10};
inline constexpr ImplementationID kLayoutUtilsImpl{0x7F100B11};
inline constexpr ImplementationID kGraphicFrameDataImpl{0x7F100B12};
inline constexpr ImplementationID kPageItemTypeUtilsImpl{0x7F100B13};
inline constexpr ImplementationID kAlternateFrameImpl{0x7F100B14};
inline constexpr ImplementationID kTextCarrierImpl{0x7F100B15};
inline constexpr ImplementationID kItemLockDataImpl{0x7F100B16};
inline constexpr ImplementationID kItemLockImpl{0x7F100B17};
inline constexpr ImplementationID kLockUtilsImpl{0x7F100B18};
inline constexpr ImplementationID kAdornmentListImpl{0x7F100B19};
inline constexpr ImplementationID kDescriptionImpl{0x7F100B1A};
inline constexpr ImplementationID kPathUtilsImpl{0x7F100B1B};
inline constexpr ImplementationID kTransformUtilsImpl{0x7F100B1C};
inline constexpr ImplementationID kBoundsUtilsImpl{0x7F100B1D};
inline constexpr ImplementationID kHierarchyUtilsImpl{0x7F100B1E};
inline constexpr ImplementationID kCopyUtilsImpl{0x7F100B1F};
inline constexpr ImplementationID kItemsAddedCmdImpl{0x7F100B20};
inline constexpr ImplementationID kLockPositionCmdImpl{0x7F100B21};
inline constexpr ImplementationID kTransformCmdImpl{0x7F100B22};
inline constexpr ImplementationID kDuplicateCmdImpl{0x7F100B23};
inline constexpr ImplementationID kDeleteCmdImpl{0x7F100B24};
inline constexpr ImplementationID kMoveToLayerCmdImpl{0x7F100B25};
inline constexpr ImplementationID kDeletePageCmdImpl{0x7F100B26};
inline constexpr ImplementationID kNewSpreadCmdImpl{0x7F100B27};
inline constexpr ImplementationID kMovePageCmdImpl{0x7F100B28};
inline constexpr ImplementationID kDuplicatePagesCmdImpl{0x7F100B29};
inline constexpr ImplementationID kNewFrameCmdImpl{0x7F100B2A};
inline constexpr ImplementationID kSetBoundsCmdImpl{0x7F100B2B};
inline constexpr ImplementationID kCopyDataListImpl{0x7F100B2C};
inline constexpr ImplementationID kTransformCmdDataImpl{0x7F100B2D};
inline constexpr ImplementationID kBoundsCmdDataImpl{0x7F100B2E};
inline constexpr ImplementationID kDuplicateCmdDataImpl{0x7F100B2F};
inline constexpr ImplementationID kNewSpreadCmdDataImpl{0x7F100B30};
inline constexpr ImplementationID kMovePageDataImpl{0x7F100B31};
inline constexpr ImplementationID kDuplicatePagesDataImpl{0x7F100B32};
inline constexpr ImplementationID kNewFrameCmdDataImpl{0x7F100B33};

// Protocols. Items-added (change kItemsAddedCmdBoss) is broadcast on the document's subject; so
// are changes of the hierarchy, of links and of the spread list, which no plug-in acts on.
inline constexpr ProtocolID IID_IITEMSADDED{0x2C2A};
inline constexpr ProtocolID IID_IHIERARCHY_DOCUMENT{0x2C04};
inline constexpr ProtocolID IID_ILINK_DOCUMENT{0x8C01};
inline constexpr ProtocolID IID_ISPREADLIST_DOCUMENT{0x501};
// The change classes of the hierarchy and spread-list broadcasts.
inline constexpr ClassID kHierarchyChangedMessage{0x7F000B20};
inline constexpr ClassID kSpreadListChangedMessage{0x7F000B21};

}  // namespace hs
