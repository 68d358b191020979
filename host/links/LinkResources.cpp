/*
 * Describes the bosses of the placing tier as data: for each class ID, the interfaces it answers
 * and the implementation behind each. AddLinkResources appends these definitions to the caller's
 * PlugInResources, along with a service provider entry and the interfaces added to bosses defined
 * elsewhere. Two helpers build the repeated shapes, placed content and commands.
 */
#include "host/links/LinkResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/layout/LayoutResources.h"
#include "host/links/LinkIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

namespace {

// Placed content: a page item with its link side, its embedded bytes, its image data and its
// screen proxy.
BossDefinition PlacedContent(ClassID boss) {
  // Starts from the interfaces of an ordinary page item, so the kinds of placed content built here
  // share one set of bindings and differ only in class ID.
  std::vector<InterfaceBinding> bindings = PageItemInterfaces(kGeometryImpl);
  bindings.insert(bindings.end(), {{IID_ILINKOBJECT, kLinkObjectImpl},
                                   {IID_IEMBEDDEDCONTENT, kEmbeddedContentImpl},
                                   {IID_IPLACEDIMAGE, kPlacedImageImpl},
                                   {IID_ICONTENTPROXY, kContentProxyImpl},
                                   {IID_IPLACEBEHAVIOR, kPlaceBehaviorImpl}});
  return {boss, bindings};
}

// Puts the ICommand binding in front of the command's own data interfaces. For
// kClearPlaceGunCmdBoss the result is IID_ICOMMAND followed by IID_IUIDDATA. The list is taken by
// value because it is extended here.
BossDefinition PlacingCommand(ClassID boss, ImplementationID impl, std::vector<InterfaceBinding> data = {}) {
  data.insert(data.begin(), {IID_ICOMMAND, impl});
  return {boss, data};
}

}  // namespace

void AddLinkResources(PlugInResources& r) {
  // The insertions only append, so entries already in r stay, and a second call on the same r
  // would add everything again. The image data and the image reader both use kImageAttributesImpl,
  // but as separate bosses, so tags set on a reader are not those stored with an image.
  r.bosses.insert(r.bosses.end(), {
      PlacedContent(kImageItemBoss),
      PlacedContent(kPDFItemBoss),
      PlacedContent(kEPSItemBoss),
      PlacedContent(kPlacedItemBoss),
      {kImageDataBoss, {{IID_IIMAGEATTRIBUTES, kImageAttributesImpl}}},
      {kImageReaderBoss, {{IID_IIMAGEREADFORMAT, kImageReaderImpl}, {IID_IIMAGEATTRIBUTES, kImageAttributesImpl}}},
      {kLinkBoss, {{IID_ILINK, kLinkImpl}, {IID_ILINKEDOBJECT, kLinkedObjectImpl}}},
      {kLinkResourceBoss, {{IID_ILINKRESOURCE, kLinkResourceImpl}, {IID_IRESOURCEFILETYPE, kResourceFileTypeImpl}}},
      {kLinkSignalDataBoss, {{IID_ILINKSIGNALDATA, kUIDListDataImpl}}},
      {kPNGFileTypeBoss, {{IID_IFILETYPEINFO, kFileTypeInfoImpl}, {IID_IK2SERVICEPROVIDER, kFileTypeProviderImpl}}},
      PlacingCommand(kImportResourceCmdBoss, kImportResourceCmdImpl,
                  {{IID_IIMPORTRESOURCECMDDATA, kImportResourceCmdDataImpl}, {IID_IBOOLDATA, kBoolDataImpl}}),
      PlacingCommand(kPlaceInFrameCmdBoss, kPlaceInFrameCmdImpl, {{IID_IPLACEINFRAMECMDDATA, kPlaceInFrameCmdDataImpl}}),
      PlacingCommand(kClearPlaceGunCmdBoss, kClearPlaceGunCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}}),
      PlacingCommand(kLinkUpdateCmdBoss, kLinkUpdateCmdImpl, {{IID_ILINKCMDDATA, kLinkCmdDataImpl}}),
      PlacingCommand(kPlaceItemCmdBoss, kPlaceItemCmdImpl, {{IID_INEWFRAMECMDDATA, kNewFrameCmdDataImpl}}),
      PlacingCommand(kFitContentCmdBoss, kFitContentCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
  });
  // The PNG file type is the one boss above that binds IID_IK2SERVICEPROVIDER, and so the one
  // listed as a provider.
  r.serviceProviders.push_back({kPNGFileTypeBoss});
  // These bosses get further interfaces on top of their own. The link manager and the place gun
  // sit on the document, so each document has its own, while the utilities sit on the shared
  // kUtilsBoss.
  r.addIns.insert(r.addIns.end(), {
      {kDocBoss, {{IID_ILINKMANAGER, kLinkManagerImpl}, {IID_IPLACEGUN, kPlaceGunImpl}}},
      {kSpreadLayerBoss, {{IID_IPLACEBEHAVIOR, kPlaceBehaviorImpl}}},
      {kTextStoryBoss, {{IID_ILINKOBJECT, kLinkObjectImpl}}},
      {kUtilsBoss,
       {{IID_ILINKUTILS, kLinkUtilsImpl},
        {IID_ILINKUPDATEUTILS, kLinkUpdateUtilsImpl},
        {IID_IURIUTILS, kURIUtilsImpl},
        {IID_ILINKSPANELUTILS, kLinksPanelUtilsImpl},
        {IID_IFRAMECONTENTUTILS, kFrameContentUtilsImpl}}},
  });
}

}  // namespace hs
