// The PDF export command (0x2505): writes its output pages (0x16318) to its file (0xE03) as a
// PDF, one page per output page, each the size of its page, with the settings of its PDF
// preferences (0x2507). The Info dictionary records the preferences' name as /Subject, the output
// pages' name as /Title and the two options as /HsOptA and /HsOptB. The option data (0x2511) and
// the user-interface flags (0xE20) are journaled only; the host shows no dialog. Each page's
// spread is drawn as its view is in PDF mode (draw events, the handlers' drawing, text
// adornments). A failed export fails the command and leaves no file. Changes nothing in any
// document (no undo step).

#include "host/commands/data/IIntData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/export/IOutputPages.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/detail/RenderOutput.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class PDFExportCommand final : public Command {
public:
  explicit PDFExportCommand(IPMUnknown* boss) : Command(boss) { SetUndoability(kAutoUndo); }

  void Do() override {
    InterfacePtr<IPDFExportPrefs> prefs(this, IID_IPDFEXPORTPREFS);
    InterfacePtr<IOutputPages> pages(this, IID_IOUTPUTPAGES);
    InterfacePtr<ISysFileData> file(this, IID_ISYSFILEDATA);
    InterfacePtr<IIntData> option(this, IID_IPDFEXPORTOPTIONDATA);
    InterfacePtr<IIntData> uiFlags(this, IID_IUIFLAGDATA);
    IDataBase* db = pages ? pages->GetPageDataBase() : nullptr;
    if (!prefs || !file || !db || pages->GetOutputPageCount() == 0 || file->GetSysFile().IsEmpty()) {
      layout::Refuse("PDF export: no pages or no file");
      return;
    }
    std::vector<exporting::Scene> scenes;
    for (int32 i = 0; i < pages->GetOutputPageCount(); ++i) {
      const UID page = pages->GetNthOutputPageUID(i);
      const UID spread = layout::SpreadOf(db, page);
      if (!db->IsValidUID(page) || db->GetClass(page) != kPageBoss || spread == kInvalidUID) {
        layout::Refuse("PDF export: UID " + std::to_string(page) + " is not a page");
        return;
      }
      scenes.push_back(exporting::Scene{db, spread, kInvalidUID, layout::BoundsInSpread(db, page), DrawMode::kPDF});
    }
    const exporting::PdfInfo info{prefs->GetName().GetUTF8String(), pages->GetName().GetUTF8String(),
                                  prefs->GetOptionA(), prefs->GetOptionB()};
    const std::filesystem::path path = file->GetSysFile().GetPath();
    Journal::Write("pdf-export", "\"" + info.subject + "\" " + std::to_string(scenes.size()) + " page(s) option " +
                                     std::to_string(option ? option->Get() : 0) + " ui flags " +
                                     std::to_string(uiFlags ? uiFlags->Get() : 0) + " to " + path.string());
    std::string error;
    if (!exporting::WritePdf(path, scenes, info, error)) {
      layout::Refuse("PDF export: " + error);
      return;
    }
    Journal::Write("file-written", path.string());
  }

  PMString* CreateName() override { return new PMString("Export PDF"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PDFExportCommand, kPDFExportCmdImpl);

}  // namespace hs
