/*
 * Declares which implementations make up the swatch, render-object and command bosses, and which
 * interfaces are added to bosses defined elsewhere. New classes go to the bosses list, while
 * extensions of page items, the document workspace and the utilities go to addIns. The swatch and
 * the create command bind the same name and colour implementations, so the command carries the
 * values it copies to the new swatch.
 */
#include "host/swatches/SwatchResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/links/LinkIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

void AddSwatchResources(PlugInResources& r) {
  r.bosses.insert(r.bosses.end(), {
      {kColorSwatchBoss,
       {{IID_INAMEDOBJECT, kNamedObjectImpl}, {IID_ICOLORDATA, kColorDataImpl}, {IID_ISWATCHREFERENCE, kSwatchReferenceImpl}}},
      {kRenderObjectBoss, {{IID_IUIDDATA, kUIDDataImpl}}},
      {kCreateColorCmdBoss,
       {{IID_ICOMMAND, kCreateColorCmdImpl},
        {IID_IUIDDATA, kUIDDataImpl},
        {IID_INAMEDOBJECT, kNamedObjectImpl},
        {IID_ICOLORDATA, kColorDataImpl},
        {IID_ICOLOROPTIONS, kIntDataImpl}}},
      {kAddSwatchCmdBoss, {{IID_ICOMMAND, kAddSwatchCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
      {kFillCmdBoss, {{IID_ICOMMAND, kFillCmdImpl}, {IID_IFILLCMDDATA, kFillCmdDataImpl}}},
      {kHideItemsCmdBoss, {{IID_ICOMMAND, kVisibilityCmdImpl}}},
      {kShowItemsCmdBoss, {{IID_ICOMMAND, kVisibilityCmdImpl}}},
  });
  // Fill and visibility on every page item.
  const std::vector<InterfaceBinding> item = {{IID_IFILLDATA, kFillDataImpl}, {IID_IITEMVISIBILITY, kItemVisibilityImpl}};
  // FillCommand refuses an item without fill data and VisibilityCommand skips one without
  // visibility, so a new page item class needs this binding too.
  for (ClassID boss : {kFrameItemBoss, kGroupItemBoss, kGuideItemBoss, kTextPathItemBoss, kImageItemBoss, kPDFItemBoss,
                       kEPSItemBoss, kPlacedItemBoss}) {
    r.addIns.push_back({boss, item});
  }
  r.addIns.insert(r.addIns.end(), {
      {kDocWorkspaceBoss, {{IID_ISWATCHLIST, kSwatchListImpl}}},
      {kUtilsBoss, {{IID_ICOLORUTILS, kColorUtilsImpl}, {IID_ISWATCHUTILS, kSwatchUtilsImpl}}},
  });
}

}  // namespace hs
