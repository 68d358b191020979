// The check-in order's uploads, its SCCheckIn request and the local document's state afterwards.

#include <exception>
#include <fstream>
#include <set>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyControlVersionUtil.h"
#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/Annotations/AnnotSideFilePath.h"
#include "commonZi/EiLayoutRows.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "session/KelRepositorioLocal.h"
#include "soap/Commands/SCCheckIn.h"
#include "soap/Commands/SCUploadFile.h"
#include "ui/shell/orders/KelODepositarPagina.h"
#include "ui/toolkit/VyProgressManager.h"

namespace depositar_pagina_upload {

namespace fs = std::filesystem;

constexpr int kFileNotOpenedCode = 34;
// State 1 uploads the file and lists it, state 2 only lists it with field 3 set;
// UploadContentFiles passes over other states.
constexpr int kStateUpload = 1;
constexpr int kStateListOnly = 2;
constexpr int kCheckInInt11 = 2;
constexpr int kEditorFileFlags = 33;

} // namespace depositar_pagina_upload

// Runs from the document's upload to the local clean-up. Files go up first and SCCheckIn follows,
// so a refused upload ends the order before the check-in is requested; lockedOnServer_ then stays
// true and the end of the run unlocks the document. checkIn_ already holds the rows added by
// SyncPages and AddPreview.
void KelODepositarPagina::UploadAndCheckIn()
{
  namespace fs = depositar_pagina_upload::fs;
  VyProgressManager::SetTaskStatus(L"Uploading document");
  std::wstring path;
  document_.GetFilePath(path);
  std::unique_ptr<VyFile> file = path.empty() ? nullptr : OpenFileIfExists(path);
  // The stream is opened only to test that the file can be read now, beyond being there.
  if (!file || !std::ifstream(fs::path(path), std::ios::binary)) {
    SetError(depositar_pagina_upload::kFileNotOpenedCode, L"Error opening file.");
    return;
  }
  {
    SCUploadFile upload;
    upload.SetFile(std::move(file), "PaginaInDesign");
    if (!Execute(upload, nullptr, true)) {
      SetServerError(upload, true);
      return;
    }
  }
  const std::wstring documentFileName = fs::path(path).filename().wstring();
  VyProgressManager::SetTaskStatus(L"Uploading XML previews");
  VyProgressManager::AdvanceTask();
  if (!UploadContentFiles())
    return;
  if (!UploadPdfs())
    return;

  VyProgressManager::SetTaskStatus(L"Generating related document");
  VyProgressManager::AdvanceTask();
  AttachRelatedDocument();
  if (!AddEiRecords(*checkIn_))
    return;
  SDInfoDoc record;
  record.SetIntField0(document_.GetDocumentId());
  record.SetStringField2(documentFileName);
  record.SetIntField3(1);
  record.SetIntField19(document_.GetDocInfo19());
  record.SetIntField20(document_.GetDocInfo20());
  checkIn_->SetBoolParam0(revision_);
  checkIn_->SetDocument(record);
  checkIn_->SetIntParam11(depositar_pagina_upload::kCheckInInt11);
  checkIn_->SetIntParam15(document_.GetSyncValue());
  VyProgressManager::SetTaskStatus(L"Generating association of binaries");
  VyProgressManager::AdvanceTask();
  AddBinaryRelations();
  VyProgressManager::SetTaskStatus(Translate(L"Communicating with the server"));
  VyProgressManager::AdvanceTask();
  if (!Execute(*checkIn_, nullptr, true)) {
    SetServerError(*checkIn_, true);
    // The server's text is kept but its code is replaced by kOrderFailedCode, with the shown mark
    // set.
    SetError(kOrderFailedCode, GetErrorText(), true);
    return;
  }
  // Cleared as soon as the server accepts, before the local steps, so that trouble in them cannot
  // lead to an unlock of a document already checked in.
  lockedOnServer_ = false;
  checkedIn_ = true;
  if (SDInfoDoc answer; checkIn_->GetInfoDoc(answer))
    document_.SetVersion(answer.GetIntField1());
  if (contents_ != nullptr) {
    // Contents are saved before the pending list is emptied, and both come before FinishCheckin,
    // which may release the contents and close the document.
    contents_->SaveDocumentContents(document_.GetDocumentId());
    contents_->ClearPendingFiles();
  }
  VyProgressManager::SetTaskStatus(Translate(L"Cleaning up files"));
  VyProgressManager::AdvanceTask();
  FinishCheckin();
  // Uses documentId_ rather than document_, since FinishCheckin may have closed the document. A
  // std::exception here is only logged: the check-in stands.
  try {
    VyControlVersionUtil::PrunePageCopies(documentId_);
  } catch (const std::exception& error) {
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"pruning the kept copies failed: {}",
                                         Utf8ToUtf16(error.what()));
  }
}

// Uploads pending content files and lists them in the check-in request. A failed upload does not
// stop the loop: the remaining files are still tried, and the first failure is the one kept as the
// order's error.
bool KelODepositarPagina::UploadContentFiles()
{
  namespace fs = depositar_pagina_upload::fs;
  if (contents_ == nullptr)
    return true;
  const std::vector<KelXMLContentFile*> pending = contents_->GetPendingFiles();
  const fs::path temp = UserRepository().GetTempPath();
  VyProgressManager::StartRange(L"Uploading content file", 1, static_cast<int>(pending.size()));
  bool failed = false;
  std::wstring failureText;
  int failureCode = 0;
  for (std::size_t p = 0; p < pending.size(); ++p) {
    const KelXMLContentFile* content = pending[p];
    if (content == nullptr)
      continue;
    SDContentFile row;
    row.SetIntField0(content->GetType());
    row.SetIntField1(content->GetObjectId());
    row.SetStringField2(content->GetPath());
    if (content->GetState() == depositar_pagina_upload::kStateUpload) {
      VyProgressManager::SetPosition(static_cast<int>(p) + 1);
      const fs::path given(content->GetPath());
      const fs::path path = given.is_absolute() ? given : temp / given;
      if (std::unique_ptr<VyFile> file = OpenFileIfExists(path.wstring())) {
        SCUploadFile upload;
        upload.SetFile(std::move(file), "AdjuntoContenido");
        if (!Execute(upload, nullptr, true) && !failed) {
          failed = true;
          SetServerError(upload, true);
          failureCode = GetErrorCode();
          failureText = GetErrorText();
        }
      }
      checkIn_->AddContentFile(row);
    } else if (content->GetState() == depositar_pagina_upload::kStateListOnly) {
      row.SetBoolField3(true);
      checkIn_->AddContentFile(row);
    }
  }
  VyProgressManager::EndRange();
  if (failed)
    SetError(failureCode, failureText, true);
  return !failed;
}

// Unlike the content files, the first refused upload ends the loop. A listed PDF that is no longer
// on disk is skipped without an error.
bool KelODepositarPagina::UploadPdfs()
{
  VyProgressManager::SetTaskStatus(L"Uploading PDF");
  VyProgressManager::StartRange(L"Uploading preview", 1, static_cast<int>(madePdfs_.size()));
  bool failed = false;
  for (std::size_t n = 0; n < madePdfs_.size() && !failed; ++n) {
    VyProgressManager::SetPosition(static_cast<int>(n) + 1);
    std::unique_ptr<VyFile> file = OpenFileIfExists(madePdfs_[n]);
    if (!file)
      continue;
    SCUploadFile upload;
    upload.SetFile(std::move(file), "PrevioPDF");
    if (!Execute(upload, nullptr, true)) {
      failed = true;
      SetServerError(upload, true);
    }
  }
  VyProgressManager::EndRange();
  return !failed;
}

// Adds a record for each item id the document gives, including those outside the order, and
// remembers in released_ what each gives up, for FinishCheckin to apply locally once the server
// has agreed. False stops the order before SCCheckIn is sent.
bool KelODepositarPagina::AddEiRecords(SCCheckIn& checkIn)
{
  std::set<int> ids;
  document_.GetEiIds(ids);
  released_.clear();
  for (int eiId : ids) {
    bool layout = false;
    bool content = false;
    document_.IsEiLayoutCheckedOut(eiId, layout);
    document_.IsEiContentCheckedOut(eiId, content);
    const bool inOrder = eiIds_.count(eiId) != 0;
    // A side is released only if this check-in covers it, it is checked out and the item is in the
    // order. With checkinLayout_ true and checkinContent_ false, an item that has both sides out
    // gives back its layout alone.
    const bool releaseLayout = checkinLayout_ && layout && inOrder;
    const bool releaseContent = checkinContent_ && content && inOrder;
    SDInfoEI record;
    record.SetIntField0(eiId);
    record.SetBoolField2(releaseLayout);
    record.SetBoolField3(releaseContent);
    record.SetIntField4(document_.GetEiValue(eiId));
    record.SetIntField5(document_.GetDocumentId());
    if (!document_.IsEiInLayout(eiId) && document_.GetEiType(eiId) >= 2)
      record.SetBoolField12(true);
    if (contents_ != nullptr && !contents_->ExportEiContent(eiId, record)) {
      SetError(kOrderFailedCode, Translate(L"Error saving XML."));
      return false;
    }
    AddEiLayoutRows(document_, eiId, record);
    checkIn.AddInfoEI(record);
    released_.push_back(ReleasedEi{eiId, releaseLayout, releaseContent});
  }
  return true;
}

// Id 0 from SyncPages means there is no related document. If none can be generated, the check-in
// goes on without it. The path is remembered for DeleteRelatedDocument.
void KelODepositarPagina::AttachRelatedDocument()
{
  if (relatedDocumentId_ == 0)
    return;
  ZelContentManagerUtil generator(document_, relatedDocumentId_);
  if (!generator.GenerateEditorFileDocument())
    return;
  relatedDocumentFile_ = generator.GetArchivePath();
  checkIn_->SetEditorDocument(std::make_unique<VyFile>(relatedDocumentFile_, depositar_pagina_upload::kEditorFileFlags, false),
                              "EIEditorDoc");
}

// One frame can give two rows: binary 70 in item 12 on page 5 gives (12, 70, 1) and (5, 70, 0).
// Without an item or without a page the matching row is left out.
void KelODepositarPagina::AddBinaryRelations()
{
  std::vector<KelPageItem> items;
  document_.GetPageItems(items, true, false, true, true);
  for (const KelPageItem& item : items) {
    const int binaryId = item.GetBinaryId();
    if (binaryId <= 0)
      continue;
    if (const int eiId = item.GetEiId(); eiId != 0) {
      SDBinaryRelationInfo row;
      row.SetIntField0(eiId);
      row.SetIntField1(binaryId);
      row.SetIntField2(1);
      checkIn_->AddBinaryRelation(row);
    }
    if (KelPage page; item.GetPage(page)) {
      SDBinaryRelationInfo row;
      row.SetIntField0(page.GetPageId());
      row.SetIntField1(binaryId);
      row.SetIntField2(0);
      checkIn_->AddBinaryRelation(row);
    }
  }
}

// Brings the local document in line with the accepted check-in. A revision keeps its check-outs,
// so only locks and snapshots are renewed, and the made PDFs are left for later deletion.
bool KelODepositarPagina::FinishCheckin()
{
  if (revision_) {
    document_.ApplyCheckoutLocks();
    document_.StorePreviewSnapshots();
    return true;
  }
  for (const ReleasedEi& ei : released_) {
    if (ei.layout)
      document_.SetEiLayoutCheckout(ei.id, false, false);
    if (ei.content)
      document_.SetEiContentCheckout(ei.id, false, false);
  }
  // The side file's path comes from the document's, so it must be worked out before the document
  // is closed.
  if (std::wstring path; document_.GetFilePath(path)) {
    if (const std::wstring side = AnnotSideFilePath(path); !side.empty())
      DeleteFileIfExists(side);
  }
  // Counted after the releases above: of two items checked out, one released leaves 1 and the
  // document stays open; with none left it is closed and its folder removed.
  if (document_.CountCheckedOutEis() > 0) {
    document_.ApplyCheckoutLocks();
    document_.StorePreviewSnapshots();
    document_.ExecuteDocCommand();
    document_.InvalidateViews();
  } else {
    if (contents_ != nullptr) {
      contents_->ReleaseDocument(document_.GetDocumentId());
      contents_->SaveContext();
    }
    document_.CloseRemovingFolder();
  }
  DeleteMadePdfs();
  DeleteRelatedDocument();
  return true;
}
