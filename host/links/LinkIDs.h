#pragma once
// The IDs of the host's placing tier: placed content, links and their resources, the place gun,
// image data and the image reader, file types and the link signals.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx010xx block of placing (classes 0x7F0010xx,
// implementations 0x7F1010xx, interfaces 0x7F2010xx).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// Placed content: the first child of a frame. The host makes the first three when it places a
// file (EPS, raster image, PDF); the last exists only in documents made elsewhere (fixtures).
inline constexpr ClassID kEPSItemBoss{0x6601};
inline constexpr ClassID kImageItemBoss{0x6602};
inline constexpr ClassID kPDFItemBoss{0x6603};
inline constexpr ClassID kPlacedItemBoss{0x660F};
// The image data of a placed raster image.
inline constexpr ClassID kImageDataBoss{0x1706};
// The image reader.
inline constexpr ClassID kImageReaderBoss{0x1740};
// A link and the resource (file) it leads to.
inline constexpr ClassID kLinkBoss{0x7F001000};
inline constexpr ClassID kLinkResourceBoss{0x7F001001};
// The holder of a link signal's data.
inline constexpr ClassID kLinkSignalDataBoss{0x7F001002};
// The file-type entries of the registry (the PNG entry has the published number).
inline constexpr ClassID kPNGFileTypeBoss{0x13C06};

// Commands.
inline constexpr ClassID kImportResourceCmdBoss{0x7310};
inline constexpr ClassID kPlaceInFrameCmdBoss{0x7313};
inline constexpr ClassID kClearPlaceGunCmdBoss{0x7306};
inline constexpr ClassID kLinkUpdateCmdBoss{0x8C56};
// Placing a loaded item into a new frame through the place behaviour.
inline constexpr ClassID kPlaceItemCmdBoss{0x7F001010};
// Fitting and resetting content in its frame.
inline constexpr ClassID kFitContentCmdBoss{0x7F001011};

// Interfaces with published numbers.
inline constexpr PMIID IID_IRESOURCEFILETYPE{0x11E};
inline constexpr PMIID IID_IPLACEDIMAGE{0x170A};
inline constexpr PMIID IID_IIMAGEATTRIBUTES{0x1707};
inline constexpr PMIID IID_IFILETYPEINFO{0x1705};
inline constexpr PMIID IID_IIMAGEREADFORMAT{0x1742};
inline constexpr PMIID IID_IPLACEBEHAVIOR{0x2C1E};
inline constexpr PMIID IID_IFRAMECONTENTUTILS{0x2C56};
inline constexpr PMIID IID_IPLACEGUN{0x7302};
inline constexpr PMIID IID_IIMPORTRESOURCECMDDATA{0x7307};
inline constexpr PMIID IID_IPLACEINFRAMECMDDATA{0x730A};
inline constexpr PMIID IID_ILINKOBJECT{0x8C1F};
inline constexpr PMIID IID_ILINKSIGNALDATA{0x8C26};
inline constexpr PMIID IID_ILINKEDOBJECT{0x8C2E};
inline constexpr PMIID IID_ILINK{0x8C3C};
inline constexpr PMIID IID_ILINKMANAGER{0x8C41};
inline constexpr PMIID IID_ILINKUTILS{0x8C4D};
inline constexpr PMIID IID_ILINKUPDATEUTILS{0x8C57};
inline constexpr PMIID IID_IURIUTILS{0x16204};
inline constexpr PMIID IID_ILINKSPANELUTILS{0x20605};

// Interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_ILINKRESOURCE{0x7F201000};
inline constexpr PMIID IID_IEMBEDDEDCONTENT{0x7F201001};
inline constexpr PMIID IID_ILINKCMDDATA{0x7F201002};
inline constexpr PMIID IID_IPLACEPOINTSDATA{0x7F201003};
inline constexpr PMIID IID_ICONTENTPROXY{0x7F201004};

// Implementations.
inline constexpr ImplementationID kLinkManagerImpl{0x7F101000};
inline constexpr ImplementationID kLinkImpl{0x7F101001};
inline constexpr ImplementationID kLinkedObjectImpl{0x7F101002};
inline constexpr ImplementationID kLinkResourceImpl{0x7F101003};
inline constexpr ImplementationID kResourceFileTypeImpl{0x7F101004};
inline constexpr ImplementationID kLinkObjectImpl{0x7F101005};
inline constexpr ImplementationID kEmbeddedContentImpl{0x7F101006};
inline constexpr ImplementationID kPlacedImageImpl{0x7F101007};
inline constexpr ImplementationID kImageAttributesImpl{0x7F101008};
inline constexpr ImplementationID kImageReaderImpl{0x7F101009};
inline constexpr ImplementationID kPlaceGunImpl{0x7F10100A};
inline constexpr ImplementationID kPlaceBehaviorImpl{0x7F10100B};
inline constexpr ImplementationID kLinkUtilsImpl{0x7F10100C};
inline constexpr ImplementationID kLinkUpdateUtilsImpl{0x7F10100D};
inline constexpr ImplementationID kURIUtilsImpl{0x7F10100E};
inline constexpr ImplementationID kFrameContentUtilsImpl{0x7F10100F};
inline constexpr ImplementationID kLinksPanelUtilsImpl{0x7F101010};
inline constexpr ImplementationID kFileTypeInfoImpl{0x7F101011};
inline constexpr ImplementationID kImportResourceCmdImpl{0x7F101012};
inline constexpr ImplementationID kImportResourceCmdDataImpl{0x7F101013};
inline constexpr ImplementationID kPlaceInFrameCmdImpl{0x7F101014};
inline constexpr ImplementationID kPlaceInFrameCmdDataImpl{0x7F101015};
inline constexpr ImplementationID kClearPlaceGunCmdImpl{0x7F101016};
inline constexpr ImplementationID kLinkUpdateCmdImpl{0x7F101017};
inline constexpr ImplementationID kLinkCmdDataImpl{0x7F101018};
inline constexpr ImplementationID kPlaceItemCmdImpl{0x7F101019};
inline constexpr ImplementationID kPlacePointsDataImpl{0x7F10101A};
inline constexpr ImplementationID kFitContentCmdImpl{0x7F10101B};
inline constexpr ImplementationID kFileTypeProviderImpl{0x7F10101C};
inline constexpr ImplementationID kContentProxyImpl{0x7F10101D};

// Services: the file-type registry (its entries are the classes above, each answering 0x1705).
inline constexpr ServiceID kFileTypeRegistryService{0x1702};

// Link signals (service IDs of the responders). The signal data (0x8C26) holds the links the
// signal is about. The host raises kLinksUpdatedSignal after a link update or relink; tests may
// raise any of them.
inline constexpr ServiceID kFirstLinkSignal{0x8C0A};
inline constexpr ServiceID kLinksUpdatedSignal{0x8C1C};
inline constexpr ServiceID kLastLinkSignal{0x8C29};

// Link state and status values.
inline constexpr int32 kResourceStateOK = 0;
inline constexpr int32 kResourceStateMissing = 1;
inline constexpr int32 kLinkStatusNormal = 1;
inline constexpr int32 kLinkStatusOutOfDate = 2;

// File-type identifiers of link resources (what a resource's file type answers). EPS has the
// published number; the others are the stand-in's.
inline constexpr int32 kEPSFileTypeID = 286;
inline constexpr int32 kPDFFileTypeID = 0x7F001020;
inline constexpr int32 kPNGFileTypeID = 0x7F001021;
inline constexpr int32 kJPEGFileTypeID = 0x7F001022;
inline constexpr int32 kTIFFFileTypeID = 0x7F001023;
inline constexpr int32 kGIFFileTypeID = 0x7F001024;
inline constexpr int32 kBMPFileTypeID = 0x7F001025;

// Image attribute tags (IImageAttributes).
inline constexpr int32 kImageTagWidth = 100;
inline constexpr int32 kImageTagHeight = 101;
inline constexpr int32 kImageTagBitsPerChannel = 102;
inline constexpr int32 kImageTagColorSpace = 103;
inline constexpr int32 kImageTagChannels = 106;
inline constexpr int32 kImageTagAlpha = 107;
inline constexpr int32 kImageTagXResolution = 108;
inline constexpr int32 kImageTagYResolution = 109;
inline constexpr int32 kImageTagOrientation = 110;
inline constexpr int32 kImageTagForceOneComponent = 111;
inline constexpr int32 kImageTagLayout = 123;
// Colour-space codes (tag 103).
inline constexpr int32 kImageColorSpaceGray = 1;
inline constexpr int32 kImageColorSpaceRGB = 2;
inline constexpr int32 kImageColorSpaceCMYK = 4;
inline constexpr int32 kImageColorSpaceLab = 8;

}  // namespace hs
