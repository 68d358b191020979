#include "host/text/TextResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/styles/StyleIDs.h"
#include "host/text/TextIDs.h"

namespace hs {

void AddTextResources(PlugInResources& r) {
  r.bosses.insert(r.bosses.end(), {
      {kCharAttrStrandBoss, {{IID_IATTRIBUTESTRAND, kAttributeStrandImpl}}},
      {kParaAttrStrandBoss, {{IID_IATTRIBUTESTRAND, kAttributeStrandImpl}}},
      {kOwnedItemStrandBoss, {{IID_IOWNEDITEMSTRAND, kOwnedItemStrandImpl}}},
      {kTextAttrColorBoss, {{IID_ITEXTATTRINT, kTextAttrIntImpl}}},
      {kTextAttrSizeBoss, {{IID_ITEXTATTRINT, kTextAttrIntImpl}}},
      {kCopyTextCmdBoss,
       {{IID_ICOMMAND, kCopyTextCmdImpl},
        {IID_IUIDDATA, kUIDDataImpl},
        {IID_ISOURCERANGEDATA, kRangeDataImpl},
        {IID_IDESTRANGEDATA, kDestRangeDataImpl}}},
      {kTextEditCmdBoss, {{IID_ICOMMAND, kTextEditCmdImpl}, {IID_ITEXTEDITCMDDATA, kTextEditCmdDataImpl}}},
  });
  r.addIns.insert(r.addIns.end(), {
      {kTextStoryBoss,
       {{IID_ITEXTMODEL, kTextModelImpl},
        {IID_IHOSTSTATE, kTextModelImpl},
        {IID_ITEXTMODELCMDS, kTextModelCmdsImpl},
        {IID_IITEMLOCKDATA, kItemLockDataImpl}}},
      {kDocBoss, {{IID_ISTORYLIST, kStoryListImpl}}},
      {kUtilsBoss, {{IID_ITEXTUTILS, kTextUtilsImpl}, {IID_ITEXTATTRUTILS, kTextAttrUtilsImpl}}},
  });
}

}  // namespace hs
