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
      {kPDFExportCmdBoss,
       {{IID_ICOMMAND, kPDFExportCmdImpl},
        {IID_IPDFEXPORTPREFS, kPDFExportPrefsImpl},
        {IID_IPDFEXPORTOPTIONDATA, kIntDataImpl},
        {IID_IUIFLAGDATA, kIntDataImpl},
        {IID_ISYSFILEDATA, kSysFileDataImpl},
        {IID_IOUTPUTPAGES, kOutputPagesImpl}}},
      {kDeletePDFPresetCmdBoss, {{IID_ICOMMAND, kDeletePDFPresetCmdImpl}, {IID_IPDFPRESETCMDDATA, kPDFPresetCmdDataImpl}}},
  });
  r.addIns.insert(r.addIns.end(), {
      {kSessionWorkspaceBoss, {{IID_IPDFPRESETLIST, kPDFPresetListImpl}}},
  });
}

}  // namespace hs
