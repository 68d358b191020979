/*
 * Fills the plug-in resource tables that describe the layout objects. AddLayoutResources appends
 * to two lists of the resources it is given: whole boss definitions go into the first, and further
 * interfaces for bosses such as the document, spread and page go into the second. Each entry pairs
 * an interface ID with the implementation that serves it. Page items share the list built by
 * PageItemInterfaces, and command entries go through CommandBoss; both can be widened with With.
 */
#include "host/layout/LayoutResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

// Only the geometry differs between callers: groups pass kGroupGeometryImpl, while guides, text
// paths and frames pass kGeometryImpl. A binding added here reaches all of them at once.
std::vector<InterfaceBinding> PageItemInterfaces(ImplementationID geometry) {
  return {{IID_IHIERARCHY, kHierarchyImpl},
          {IID_IGEOMETRY, geometry},
          {IID_ITRANSFORM, kTransformImpl},
          {IID_ITRANSFORMFACADE, kTransformFacadeImpl},
          {IID_IITEMLOCKDATA, kItemLockDataImpl},
          {IID_IITEMLOCK, kItemLockImpl},
          {IID_IPAGEITEMADORNMENTLIST, kAdornmentListImpl},
          {IID_IDESCRIPTION, kDescriptionImpl}};
}

namespace {

// The first list is taken by value, so it can grow here without touching the caller's copy.
// Nothing is merged: an interface ID present in both lists ends up bound twice.
std::vector<InterfaceBinding> With(std::vector<InterfaceBinding> bindings, const std::vector<InterfaceBinding>& more) {
  bindings.insert(bindings.end(), more.begin(), more.end());
  return bindings;
}

// A command boss: its implementation and its data interfaces.
BossDefinition CommandBoss(ClassID boss, ImplementationID impl, const std::vector<InterfaceBinding>& data = {}) {
  // The command binding comes first and the data follows, so kDuplicateCmdBoss gets three bindings
  // and kDeleteCmdBoss, with no data, just one.
  return {boss, With({{IID_ICOMMAND, impl}}, data)};
}

}  // namespace

void AddLayoutResources(PlugInResources& r) {
  // Translate and transform are two bosses over the same command and data implementations. The
  // plain data implementations are reused under different IDs: kBoolDataImpl answers to
  // IID_IBOOLDATA2 on the lock command but to IID_IBOOLDATA on delete page, so a caller has to
  // query the ID bound here.
  r.bosses.insert(r.bosses.end(), {
      {kDocLayerBoss, {{IID_IDOCUMENTLAYER, kDocumentLayerImpl}}},
      {kSpreadLayerBoss,
       {{IID_ISPREADLAYER, kSpreadLayerImpl}, {IID_IHIERARCHY, kHierarchyImpl}, {IID_ITRANSFORM, kTransformImpl}}},
      {kGroupItemBoss, PageItemInterfaces(kGroupGeometryImpl)},
      {kGuideItemBoss, PageItemInterfaces(kGeometryImpl)},
      {kTextPathItemBoss, With(PageItemInterfaces(kGeometryImpl), {{IID_ITEXTCARRIER, kTextCarrierImpl}})},
      CommandBoss(kItemsAddedCmdBoss, kItemsAddedCmdImpl),
      CommandBoss(kLockPositionCmdBoss, kLockPositionCmdImpl, {{IID_IBOOLDATA2, kBoolDataImpl}}),
      CommandBoss(kTranslateCmdBoss, kTransformCmdImpl, {{IID_ITRANSFORMCMDDATA, kTransformCmdDataImpl}}),
      CommandBoss(kTransformCmdBoss, kTransformCmdImpl, {{IID_ITRANSFORMCMDDATA, kTransformCmdDataImpl}}),
      CommandBoss(kDuplicateCmdBoss, kDuplicateCmdImpl,
                  {{IID_IDUPLICATECMDDATA, kDuplicateCmdDataImpl}, {IID_ICOPYDATALIST, kCopyDataListImpl}}),
      CommandBoss(kDeleteCmdBoss, kDeleteCmdImpl),
      CommandBoss(kMoveToLayerCmdBoss, kMoveToLayerCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}}),
      CommandBoss(kDeletePageCmdBoss, kDeletePageCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
      CommandBoss(kNewSpreadCmdBoss, kNewSpreadCmdImpl,
                  {{IID_INEWSPREADCMDDATA, kNewSpreadCmdDataImpl}, {IID_IINTDATA, kIntDataImpl}}),
      CommandBoss(kMovePageCmdBoss, kMovePageCmdImpl,
                  {{IID_IMOVEPAGEDATA, kMovePageDataImpl}, {IID_IBOOLDATA, kBoolDataImpl}, {IID_IINTDATA2, kIntDataImpl}}),
      CommandBoss(kDuplicatePagesCmdBoss, kDuplicatePagesCmdImpl, {{IID_IDUPLICATEPAGESDATA, kDuplicatePagesDataImpl}}),
      CommandBoss(kNewFrameCmdBoss, kNewFrameCmdImpl, {{IID_INEWFRAMECMDDATA, kNewFrameCmdDataImpl}}),
      CommandBoss(kSetBoundsCmdBoss, kSetBoundsCmdImpl, {{IID_IBOUNDSCMDDATA, kBoundsCmdDataImpl}}),
  });
  // Implementations query their neighbours on the same boss, so some entries belong together: the
  // page list reads IID_ISECTIONLIST from the document, and the transform facade of a page needs
  // its IID_ITRANSFORM.
  r.addIns.insert(r.addIns.end(), {
      {kDocBoss,
       {{IID_ISPREADLIST, kSpreadListImpl},
        {IID_IMASTERSPREADLIST, kMasterSpreadListImpl},
        {IID_IPAGELIST, kPageListImpl},
        {IID_ISECTIONLIST, kSectionListImpl},
        {IID_ILAYERLIST, kLayerListImpl}}},
      {kSpreadBoss,
       {{IID_ISPREAD, kSpreadImpl},
        {IID_IHIERARCHY, kHierarchyImpl},
        {IID_IGEOMETRY, kSpreadGeometryImpl},
        {IID_ITRANSFORM, kTransformImpl}}},
      {kPageBoss,
       {{IID_IHIERARCHY, kHierarchyImpl},
        {IID_IGEOMETRY, kGeometryImpl},
        {IID_ITRANSFORM, kTransformImpl},
        {IID_ITRANSFORMFACADE, kTransformFacadeImpl},
        {IID_IMARGINS, kMarginsImpl},
        {IID_IPAGEMASTER, kPageMasterImpl}}},
      {kFrameItemBoss,
       With(PageItemInterfaces(kGeometryImpl),
            {{IID_IGRAPHICFRAMEDATA, kGraphicFrameDataImpl}, {IID_IALTERNATEFRAME, kAlternateFrameImpl}})},
      {kUtilsBoss,
       {{IID_ILAYERUTILS, kLayerUtilsImpl},
        {IID_ILAYOUTUTILS, kLayoutUtilsImpl},
        {IID_IPAGEITEMTYPEUTILS, kPageItemTypeUtilsImpl},
        {IID_ILOCKUTILS, kLockUtilsImpl},
        {IID_IPATHUTILS, kPathUtilsImpl},
        {IID_ITRANSFORMUTILS, kTransformUtilsImpl},
        {IID_IBOUNDSUTILS, kBoundsUtilsImpl},
        {IID_IHIERARCHYUTILS, kHierarchyUtilsImpl},
        {IID_ICOPYUTILS, kCopyUtilsImpl}}},
  });
}

}  // namespace hs
