/*
 * Lists the bosses of a PDF preset and of the commands that add and delete one, and puts the
 * preset list on the session workspace. The add command also carries export settings; the delete
 * command does not.
 */
#include "host/export/ExportResources.h"

#include "host/export/ExportIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddExportResources(PlugInResources& r) {
  r.bosses.insert(r.bosses.end(), {
      {kPDFPresetBoss, {{IID_IPDFEXPORTPREFS, kPDFExportPrefsImpl}}},
      {kAddPDFPresetCmdBoss,
       {{IID_ICOMMAND, kAddPDFPresetCmdImpl},
        {IID_IPDFPRESETCMDDATA, kPDFPresetCmdDataImpl},
        {IID_IPDFEXPORTPREFS, kPDFExportPrefsImpl}}},
      {kDeletePDFPresetCmdBoss, {{IID_ICOMMAND, kDeletePDFPresetCmdImpl}, {IID_IPDFPRESETCMDDATA, kPDFPresetCmdDataImpl}}},
  });
  r.addIns.insert(r.addIns.end(), {
      {kSessionWorkspaceBoss, {{IID_IPDFPRESETLIST, kPDFPresetListImpl}}},
  });
}

}  // namespace hs
