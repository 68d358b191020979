// The check-in order's page synchronisation with the server and its page PDFs.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "common/VyFileUtils.h"
#include "common/VyPDFOptimizer.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelPage.h"
#include "commonZi/VyZiPageData.h"
#include "commonclient/Presets/VyPresetSync.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SCCheckIn.h"
#include "soap/Commands/SCSyncDocPages.h"
#include "soap/Commands/SDInfoStage.h"
#include "soap/Commands/SDPagePreviewInfo.h"
#include "soap/Commands/SDPresetInfo.h"
#include "ui/shell/orders/KelODepositarPagina.h"

namespace depositar_pagina_pages {

namespace fs = std::filesystem;

// Values of field 3 in an answered row: an added item gets a record and joins the order, a removed
// one loses its record and ends the row; with another value only the page and its presets are
// updated.
constexpr int kActionEiAdded = 1;
constexpr int kActionEiRemoved = 2;
constexpr int kPresetFailedCode = 20;
constexpr int kNoPresetCode = 2;
constexpr int kMainPdf = 1;
constexpr int kAdditionalPdf = 2;
constexpr int kOptimisedPdf = 3;

// The cast drops the fraction instead of rounding: 595.276 becomes 59527.
int Hundredths(double value)
{
  return static_cast<int>(value * 100.0);
}

} // namespace depositar_pagina_pages

// Sends a row for each page of the document, then walks the answer row by row to bring page
// records, item records and the preset maps in line with the server. MakePagePdfs reads those maps
// and allPages_, so it has to run later. checkIn_ must already exist, because answered rows are
// copied into it. Returns false when the server refuses or a preset cannot be installed.
bool KelODepositarPagina::SyncPages()
{
  relatedDocumentId_ = 0;
  sync_ = std::make_unique<SCSyncDocPages>();
  SCSyncDocPages& sync = *sync_;
  sync.SetIntParam0(document_.GetDocumentId());
  sync.SetIntParam1(document_.GetVersion());
  std::vector<KelPage> pages;
  document_.GetPages(pages);
  for (const KelPage& page : pages) {
    SDInfoSyncDocPages row;
    const int pageId = page.GetPageId();
    row.SetIntField0(page.GetPageNumber());
    row.SetIntField1(pageId);
    row.SetStringField11(page.GetPageString());
    row.SetIntField12(page.GetFolioNumber());
    // Pages outside the order are sent too, but without a stage; so is an ordered page that has no
    // entry in pageStages_.
    if (const auto stage = pageStages_.find(pageId); pageIds_.count(pageId) != 0 && stage != pageStages_.end())
      row.SetIntField13(stage->second);
    row.SetBoolField15(true);
    row.SetPageSide(page.GetPageSide());
    sync.AddPage(row);
  }
  sync.SetIntParam3(ZelLoginData::GetInstance().GetClientType());
  for (int eiId : eiIds_)
    sync.AddIntParam4(eiId);
  sync.SetIntParam5(document_.GetSyncValue());
  for (const auto& [eiId, stageId] : eiStages_) {
    SDInfoStage row;
    row.SetIntField0(eiId);
    row.SetIntField1(stageId);
    sync.AddStage(row);
  }

  if (!Execute(sync, nullptr, false)) {
    SetServerError(sync, false);
    document_.SaveDocData();
    return false;
  }
  relatedDocumentId_ = sync.GetResultInt3();
  // Set before the answer is worked through: a preset failure further down must still lead to the
  // unlock at the end of the run.
  lockedOnServer_ = true;
  allPages_ = sync.GetResultBool2();

  bool installed = true;
  for (int i = 0; i < sync.GetResultCount0() && installed; ++i) {
    SDInfoSyncDocPages row;
    if (!sync.GetSyncPage(i, row))
      continue;
    // Done before the action is looked at, so rows of removed items reach the check-in request as
    // well.
    checkIn_->AddSyncPage(row);
    const int pageId = row.GetIntField1();
    const int action = row.GetIntField3();
    if (action == depositar_pagina_pages::kActionEiRemoved) {
      document_.RemoveEiInfo(row.GetIntField4());
      continue;
    }
    // Field 0 is a page number from one, the lookup an index from zero: page 3 is index 2. Without
    // such a page the presets below are still recorded.
    if (const ZiPage page = document_.GetPageByIndex(row.GetIntField0() - 1); page.IsValid()) {
      int replacedEi = 0;
      {
        VyZiPageData data(page);
        // The old item has to be read before the setters overwrite the record. If the page held id
        // 40 and the answer says 52, the item found under 40 is dropped below; an id of 0 means
        // there was nothing to replace.
        if (data.GetPageId() != 0 && data.GetPageId() != pageId)
          replacedEi = KelPage(page).GetEiId();
        data.SetPageId(pageId);
        data.SetOrder(row.GetIntField2());
        data.SetPageIndex(row.GetIntField0() - 1);  // the record keeps the page number minus one
        data.SetEiId(row.GetIntField20());
      }
      if (replacedEi != 0)
        document_.RemoveEiInfo(replacedEi);
    }
    if (action == depositar_pagina_pages::kActionEiAdded) {
      document_.SetEiInfo(row.GetIntField4(), row.GetIntField20(), pageId, true, true);
      // Joining the order here makes AddEiRecords treat the new item as one to release and lets it
      // pass the ownEiOnly test of MakePagePdfs.
      eiIds_.insert(row.GetIntField4());
    }
    pageMainPresets_[pageId] = PagePreset{row.GetIntField6(), row.GetStringField7(), row.GetIntField8(), row.GetBoolField10()};
    pageExportTexts_[pageId] = row.GetStringField9();
    std::vector<PagePreset> additional;
    for (int p = 0; p < row.GetPresetCount(); ++p) {
      SDPresetInfo preset;
      // The main preset may be repeated in the list and is left out, or its PDF would be made
      // twice: main 7 with list 7, 9 leaves only 9.
      if (row.GetPreset(p, preset) && preset.GetIntField0() != row.GetIntField6())
        additional.push_back(
            PagePreset{preset.GetIntField0(), preset.GetStringField1(), preset.GetIntField2(), row.GetBoolField10()});
    }
    if (!additional.empty())
      pageAdditionalPresets_[pageId] = additional;
    installed = InstallPresets(row, additional);
  }
  document_.SaveDocData();
  return installed;
}

bool KelODepositarPagina::InstallPresets(const SDInfoSyncDocPages& row, const std::vector<PagePreset>& additional)
{
  // A preset the server names without a name cannot be installed under it: its PDF is made with the
  // host's default preset and the no-preset warning (MakePagePdfs).
  VyPresetSync presets;
  const int mainId = row.GetIntField6();
  const std::wstring mainName = row.GetStringField7();
  // Id 0 and an empty name count as installed, so they do not stop the order. The first real
  // failure ends the loop below, and its text becomes the order's error.
  bool installed = mainId == 0 || mainName.empty() || presets.InstallPreset(mainId, mainName, row.GetIntField8());
  for (auto preset = additional.begin(); preset != additional.end() && installed; ++preset) {
    if (preset->id != mainId && !preset->name.empty())
      installed = presets.InstallPreset(preset->id, preset->name, preset->version);
  }
  if (!installed)
    SetError(depositar_pagina_pages::kPresetFailedCode, presets.GetErrorText());
  return installed;
}

void KelODepositarPagina::AddPreview(int pageId, int kind, int presetId, const std::wstring& path, int width, int height)
{
  SDPagePreviewInfo row;
  row.SetIntField0(pageId);
  row.SetIntField1(document_.GetDocumentId());
  row.SetIntField3(width);
  row.SetIntField4(height);
  row.SetIntField5(kind);
  row.SetIntField6(presetId);
  row.SetStringField7(depositar_pagina_pages::fs::path(path).filename().wstring());
  checkIn_->AddPagePreview(row);
}

// Makes up to three sorts of PDF per page: the main one, its optimised copy and one for each
// additional preset. The first failed export ends the method; files listed until then stay in
// madePdfs_ for deletion.
bool KelODepositarPagina::MakePagePdfs()
{
  namespace fs = depositar_pagina_pages::fs;
  const ZelLoginData& login = ZelLoginData::GetInstance();
  // Without login data no PDF is made, and this still counts as success.
  if (!login.IsInitialised())
    return true;
  const fs::path folder = KelRepositorioLocal::EnsureFolder(
      UserRepository().GetPDFPath());
  const std::wstring stem = fs::path(documentFilePath_).stem().wstring();
  bool warned = false;
  std::vector<KelPage> pages;
  document_.GetPages(pages);
  for (const KelPage& page : pages) {
    const int pageId = page.GetPageId();
    if (!allPages_ && pageIds_.count(pageId) == 0)
      continue;
    PagePreset main;
    if (const auto found = pageMainPresets_.find(pageId); found != pageMainPresets_.end())
      main = found->second;
    if (main.ownEiOnly && eiIds_.count(page.GetEiId()) == 0)
      continue;
    // The page id keeps names apart: stem A and page 52 give A_52.pdf, A_52LR.pdf and, for preset
    // 9, A_52OP_(P9).pdf.
    const std::wstring pdfStem = fmt::format(L"{}_{:d}", stem, pageId);
    const fs::path pdf = folder / (pdfStem + L".pdf");
    const std::wstring text = pageExportTexts_.count(pageId) != 0 ? pageExportTexts_[pageId] : std::wstring();
    auto exportFailed = [&](const std::wstring& presetName) {
      SetError(depositar_pagina_pages::kPresetFailedCode,
               fmt::format(L"Error generando preview de pagina. pagina {:d}, id={:d} Preset: {}", page.GetPageNumber(),
                           pageId, presetName));
      return false;
    };
    // With id 0 there is no main or optimised PDF, yet additional presets are still exported.
    if (main.id != 0) {
      std::wstring presetName = main.name;
      if (presetName.empty()) {
        if (!warned)
          SetError(depositar_pagina_pages::kNoPresetCode,
                   L"There was no preset for some of the page. We have generated the PDF with some local preset.");
        warned = true;
        presetName = VyPresetSync::GetDefaultPresetName();
      }
      double width = 0;
      double height = 0;
      if (!page.ExportPdf(pdf.wstring(), presetName, width, height, nullptr, text))
        return exportFailed(presetName);
      const int w = depositar_pagina_pages::Hundredths(width);
      const int h = depositar_pagina_pages::Hundredths(height);
      AddPreview(pageId, depositar_pagina_pages::kMainPdf, main.id, pdf.wstring(), w, h);
      madePdfs_.push_back(pdf.wstring());
      // A setting of 0 turns the optimised copy off; another value also serves as the quality.
      if (const int setting = login.GetPdfOptimizerSetting(); setting != 0) {
        const fs::path optimised = folder / (pdfStem + L"LR" + pdf.extension().wstring());
        VyPDFOptimizer optimizer(setting, 0);
        optimizer.SetQuality(setting);
        std::error_code error;
        // Listed only when there is a copy to upload: a failed optimisation is not described.
        if (optimizer.Open(pdf.wstring()) && optimizer.Optimize(optimised.wstring()) &&
            fs::file_size(optimised, error) > 0 && !error) {
          madePdfs_.push_back(optimised.wstring());
          AddPreview(pageId, depositar_pagina_pages::kOptimisedPdf, main.id, optimised.wstring(), w, h);
        }
      }
    }
    if (const auto additional = pageAdditionalPresets_.find(pageId); additional != pageAdditionalPresets_.end()) {
      for (const PagePreset& preset : additional->second) {
        const fs::path path = folder / fmt::format(L"{}OP_(P{:d}).pdf", pdfStem, preset.id);
        // Listed before the export, so a file left half written by a failure is deleted too; the
        // main PDF above is listed only after success.
        madePdfs_.push_back(path.wstring());
        double width = 0;
        double height = 0;
        if (!page.ExportPdf(path.wstring(), preset.name, width, height, nullptr, text))
          return exportFailed(preset.name);
        AddPreview(pageId, depositar_pagina_pages::kAdditionalPdf, preset.id, path.wstring(),
                   depositar_pagina_pages::Hundredths(width), depositar_pagina_pages::Hundredths(height));
      }
    }
  }
  return true;
}

void KelODepositarPagina::DeleteMadePdfs()
{
  for (const std::wstring& path : madePdfs_)
    DeleteFileIfExists(path);
}
