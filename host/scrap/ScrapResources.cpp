/*
 * Registers the scrap's boss classes and their interface-to-implementation pairs in the table the
 * caller passes in: command and root classes join the bosses, while the session and utilities
 * classes gain interfaces through add-ins.
 */
#include "host/scrap/ScrapResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/links/LinkIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/scrap/ScrapIDs.h"

namespace hs {

void AddScrapResources(PlugInResources& r) {
  // The three copy and paste commands share one data implementation, so a caller fills each of
  // them through the same IID_ICOPYCMDDATA calls.
  r.bosses.insert(r.bosses.end(), {
      {kScrapRootBoss, {{IID_IHIERARCHY, kHierarchyImpl}, {IID_ITRANSFORM, kTransformImpl}, {IID_ILINKMANAGER, kLinkManagerImpl}}},
      {kCopyToScrapCmdBoss, {{IID_ICOMMAND, kCopyToScrapCmdImpl}, {IID_ICOPYCMDDATA, kCopyCmdDataImpl}}},
      {kPasteCmdBoss, {{IID_ICOMMAND, kPasteCmdImpl}, {IID_ICOPYCMDDATA, kCopyCmdDataImpl}}},
      {kPasteIntoFrameCmdBoss, {{IID_ICOMMAND, kPasteIntoFrameCmdImpl}, {IID_ICOPYCMDDATA, kCopyCmdDataImpl}}},
  });
  // These get no data interface, only the command itself.
  for (ClassID inert : kInertCommandClasses) r.bosses.push_back({inert, {{IID_ICOMMAND, kInertCmdImpl}}});
  r.addIns.insert(r.addIns.end(), {
      {kSessionBoss, {{IID_ICLIPBOARDCONTROLLER, kClipboardControllerImpl}, {IID_IPAGEITEMSCRAPDATA, kPageItemScrapDataImpl}}},
      {kUtilsBoss, {{IID_IHOSTCOPYUTILS, kHostCopyUtilsImpl}, {IID_ISCRAPUTILS, kScrapUtilsImpl}}},
  });
  r.addIns.push_back({kSessionBoss, {{IID_ICOPYCONTEXT, kCopyContextImpl}}});
}

}  // namespace hs
