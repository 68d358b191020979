/*
 * Checks one open page document in: problem checks, previews, page sync, merge with a newer server
 * version, local copy, PDFs and upload. Ejecutar sets up the scopes and the server connection,
 * RunSteps finds and tests the document, and CheckInSteps does the rest in a fixed order in which
 * a failing step ends the run. The steps share document_, the requested ids, and checkedPages_ and
 * strictStyles_, which CheckStages fills for the later checks. EndRun follows RunSteps whether
 * that returns or throws.
 */
#include "ui/shell/orders/KelODepositarPagina.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/ContentManager/ZelContentProcess.h"
#include "commonZi/ContentManager/ZelDocContentUpdater.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/TextAttributes/DocStylesCheck.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZelMergeDoc.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelCheckinMessageScopedPause.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SCCheckIn.h"
#include "soap/Commands/SCDownloadDocStyles.h"
#include "soap/Commands/SCGetObjectStageInfo.h"
#include "soap/Commands/SCSyncDocPages.h"
#include "soap/Commands/SCUnlockDocument.h"
#include "soap/Commands/SCVerifyBinaries.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/orders/OrderSupport.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyProgressManager.h"

namespace depositar_pagina {

namespace fs = std::filesystem;

// The two kinds go out in field 1 of the stage rows and are compared again in the answer, so they
// must match the server's numbering.
constexpr int kPageKind = 5;
constexpr int kEiKind = 6;
constexpr int kCheckInAnywayPrivilege = 1122;
constexpr int kIconWarning = 2;
constexpr int kIconInformation = 3;
constexpr int kNoDocumentCode = 38;
constexpr int kSaveFailedCode = 25;
constexpr int kProgressTasks = 12;
const wchar_t* const kTitle = L"Zel";
const wchar_t* const kStylesCheckTitle = L"Document Styles check";

juce::String ToJuce(const std::wstring& text)
{
  return juce::String(text.c_str());
}

/// Opens and closes the layout utilities' scope around the whole run.
class LayoutScope
{
 public:
  // The utilities may be absent, so both ends test the pointer; BeginScope and EndScope then run
  // as a pair or not at all.
  LayoutScope() : utils_(hs::UtilsBoss::QueryUtils<hs::ILayoutUIUtils>())
  {
    if (utils_)
      utils_->BeginScope();
  }
  ~LayoutScope()
  {
    if (utils_)
      utils_->EndScope();
  }
  // A copy would call EndScope a second time for a single BeginScope.
  LayoutScope(const LayoutScope&) = delete;
  LayoutScope& operator=(const LayoutScope&) = delete;

 private:
  hs::InterfacePtr<hs::ILayoutUIUtils> utils_;
};

} // namespace depositar_pagina

// checkIn_ and sync_ exist from construction on, and EndRun replaces them with empty ones instead
// of resetting them, so neither is null between runs.
KelODepositarPagina::KelODepositarPagina(bool notifyOnDone, bool revision, bool checkinLayout, bool checkinContent)
    : KelOrden(kDepositarPagina, notifyOnDone),
      revision_(revision),
      checkinLayout_(checkinLayout),
      checkinContent_(checkinContent),
      checkIn_(std::make_unique<SCCheckIn>()),
      sync_(std::make_unique<SCSyncDocPages>())
{
}

// EndRun does not delete the made PDFs or the related document file; they last as long as the
// order object.
KelODepositarPagina::~KelODepositarPagina()
{
  DeleteMadePdfs();
  DeleteRelatedDocument();
}

void KelODepositarPagina::DeleteRelatedDocument()
{
  if (!relatedDocumentFile_.empty())
    DeleteFileIfExists(relatedDocumentFile_);
  relatedDocumentFile_.clear();
}

// Sends each command of a run through the one ZelServerCall in call_, because the answers kept in
// sync_ and checkIn_ live in its connection. A call made outside a run creates the object first.
bool KelODepositarPagina::Execute(SoapCommand& command, SoapUserContext* context, bool report)
{
  if (!call_)
    call_ = std::make_unique<ZelServerCall>();
  return call_->Execute(command, context, report);
}

void KelODepositarPagina::SetSaveError()
{
  SetError(depositar_pagina::kSaveFailedCode, fmt::format(L"Doc Id: {:d}", document_.GetDocumentId()));
}

void KelODepositarPagina::Ejecutar()
{
  const depositar_pagina::LayoutScope layoutScope;
  const ZelCheckinMessageScopedPause pause;
  const ZelDBObserverLocker locker;
  call_ = std::make_unique<ZelServerCall>();
  // contents holds the reference for the whole run, and contents_ is the plain pointer taken from
  // it. EndRun nulls contents_ before contents goes out of scope.
  const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>());
  contents_ = contents.get();

  try {
    RunSteps();
  } catch (...) {
    // The unlock and the rest of the end run on this way out too; the caller reports the failure.
    EndRun();
    throw;
  }
  EndRun();
}

void KelODepositarPagina::EndRun()
{
  // Unlocking comes first, while the run's connection still exists; after call_.reset() Execute
  // would have to make a new one.
  if (lockedOnServer_)
    Unlock();
  // The document is not valid when FindDocument found none, and then there is no data to save.
  if (document_.IsValid())
    document_.SaveDocData();
  VyProgressManager::EndAll();
  contents_ = nullptr;
  // The answers go before the connection they live in.
  sync_ = std::make_unique<SCSyncDocPages>();
  checkIn_ = std::make_unique<SCCheckIn>();
  call_.reset();
}

void KelODepositarPagina::RunSteps()
{
  FindDocument();
  if (!document_.IsValid()) {
    SetError(depositar_pagina::kNoDocumentCode);
    return;
  }
  // Unlock sends this stored id, so the unlock does not depend on the state of document_ at the
  // end of the run.
  documentId_ = document_.GetDocumentId();
  OrderHooks::RefreshIfOpen();
  if (!document_.Save()) {
    SetSaveError();
    return;
  }
  document_.GetEisOnPages(pageIds_, eiIds_, true);
  if (eiIds_.empty()) {
    SetError(kOrderFailedCode, Translate(L"Nothing to checkin"));
    return;
  }
  if (!CheckStages()) {
    // CheckStages can return false with an error already set, as after a refused call; that one is
    // kept and not overwritten by the general code.
    if (!HasError())
      SetError(kOrderFailedCode);
    return;
  }
  if (const hs::InterfacePtr<IZelTagUtils> tags(QuerySessionTagUtils()); tags)
    tags->ApplyTagChanges(document_.GetUIDRef());
  ZelDocContentUpdater(document_.GetUIDRef()).Update();
  // With skipChecks_ set, the report is not even built, so no question appears. A false answer
  // sets no error code: the user has either declined or been shown the refusal.
  if (!skipChecks_ && !MakeProblemReport())
    return;
  CheckInSteps();
  if (!otherPages_.empty()) {
    // Only the document of the smallest page is checked in; the order's result is that check-in's.
    std::wstring ids;
    for (int id : otherPages_)
      ids += (ids.empty() ? L"" : L", ") + std::to_wstring(id);
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kInfo, L"check-in: pages of other documents left out: {}", ids);
  }
}

// Chooses the document by the first page id and reduces pageIds_ to the pages it holds. With pages
// 10, 11 and 20 requested and only 10 and 11 in the document found, 20 moves to otherPages_. The
// ei ids choose the document only when no page was given.
void KelODepositarPagina::FindDocument()
{
  document_ = KelDocument();
  otherPages_.clear();
  if (!pageIds_.empty()) {
    KelPage page;
    KelDocument::FindOpenPageById(page, *pageIds_.begin(), kPageDocumentType, document_);
    // The lookup may leave something in document_ without a valid page; clearing it lets RunSteps
    // judge the result by document_ alone.
    if (!page.IsValid())
      document_ = KelDocument();
    if (document_.IsValid()) {
      for (int id : pageIds_) {
        KelPage own;
        document_.FindPageById(own, id);
        if (!own.IsValid())
          otherPages_.insert(id);
      }
      // Erased in a second loop because removing the current element inside the loop over pageIds_
      // would invalidate its iterator.
      for (int id : otherPages_)
        pageIds_.erase(id);
    }
  } else if (!eiIds_.empty()) {
    document_ = KelDocument::FindOpenDocumentWithEi(*eiIds_.begin(), kPageDocumentType);
  }
}

// Runs the part that ends in the upload. Each step works on what the one before it left in
// document_ or sync_, so the order matters: the sync answer feeds the merge, and the merged
// document is what SaveCopy stores.
void KelODepositarPagina::CheckInSteps()
{
  // This check may open a dialog, so it comes before the progress task starts.
  if (!CheckDocStyles())
    return;
  VyProgressManager::StartTask(Translate(L"Check In"), depositar_pagina::kProgressTasks, false, false);
  VyProgressManager::SetTaskStatus(Translate(L"Generating previews"));
  VyProgressManager::AdvanceTask();
  const std::wstring temp = UserRepository().GetTempPath();
  KelRepositorioLocal::EnsureFolder(temp);
  ZelContentProcess(document_.GetUIDRef(), temp).ProcessDocument();
  document_.MakeFramePreviews(temp);
  document_.RemoveOrphanInsertionPoints();
  document_.UpdateInlineIds();
  // The previews, the removed insertion points and the new inline ids changed the open document;
  // saving here puts them in the file before the pages are synchronised.
  if (!document_.Save()) {
    SetSaveError();
    return;
  }
  VyProgressManager::SetTaskStatus(Translate(L"Synchronising pages"));
  if (!SyncPages())
    return;
  VyProgressManager::SetTaskStatus(Translate(L"Checking boxes"));
  VyProgressManager::AdvanceTask();
  if (!CheckFrames())
    return;
  // Comes after CheckFrames so that the stray frames deleted there no longer count.
  document_.UpdateEisFromFrames();
  VyProgressManager::SetTaskStatus(L"Merge");
  // GetServerDocument fills newer and tells whether there is one, so without a newer version no
  // merge is tried and the run goes on. On a failed merge MergeNewerVersion has already shown the
  // message.
  if (SDInfoDoc newer; sync_->GetServerDocument(newer) && !MergeNewerVersion(newer)) {
    SetError(kOrderFailedCode, Translate(L"Error in merge document"), true);
    return;
  }
  if (!SaveCopy()) {
    SetSaveError();
    return;
  }
  VyProgressManager::SetTaskStatus(Translate(L"Generating PDF"));
  if (ZelLoginData::GetInstance().GetCheckinSetting() && !skipChecks_ && !MakePagePdfs())
    return;
  UploadAndCheckIn();
}

// Runs without reporting and ignores the result, so a failed unlock does not change the outcome of
// the order.
void KelODepositarPagina::Unlock()
{
  SCUnlockDocument unlock;
  unlock.AddIntParam0(documentId_);
  Execute(unlock, nullptr, false);
}

// Gathers the problems into one text and then decides. True means nothing was found or the user
// answered yes. The privilege, tested for the document's own ce and scope, turns the refusal into
// a question.
bool KelODepositarPagina::MakeProblemReport()
{
  std::wstring text = Translate(L"There are some problems:") + L"\n";
  bool found = false;
  if (bool binariesFailed = false; !CheckImageLinks(binariesFailed)) {
    text += binariesFailed ? std::wstring(L"- There are binaries that do not have a valid closing stage.")
                           : Translate(L"- There are images links to sources that are not updated or missing.");
    text += L"\n";
    found = true;
  }
  // When CheckStages marked no page, CheckImageLinks passes as well, so the report is then empty
  // and the check-in goes on without a dialog.
  if (!checkedPages_.empty()) {
    if (document_.HasMissingFonts()) {
      text += Translate(L"- There are missing fonts.") + L"\n";
      found = true;
    }
    if (document_.HasOversetText()) {
      text += Translate(L"- There are overflow texts.") + L"\n";
      found = true;
    }
  }
  if (!found)
    return true;
  if (ZelPrivileges::GetInstance().HasPrivilege(depositar_pagina::kCheckInAnywayPrivilege, document_.GetCeId(),
                                                document_.GetPrivilegeScopeId())) {
    text += Translate(L"Do you want to check in anyway?");
    return AskYesNo(depositar_pagina::kIconInformation, depositar_pagina::kTitle, depositar_pagina::ToJuce(text)) == 1;
  }
  text += Translate(L"You can not check in.");
  ShowMessageBox(depositar_pagina::kIconInformation, depositar_pagina::kTitle, depositar_pagina::ToJuce(text));
  return false;
}

// Asks the server about all pages and eis in one command and keeps what later checks need. Field 1
// carries the kind, so page 40 and ei 40 stay two separate rows. Field 2 is filled only for ids
// that have an entry in pageStages_ or eiStages_.
bool KelODepositarPagina::CheckStages()
{
  SCGetObjectStageInfo stages;
  for (int pageId : pageIds_) {
    SDObjectStageInfo row;
    row.SetIntField0(pageId);
    row.SetIntField1(depositar_pagina::kPageKind);
    if (const auto stage = pageStages_.find(pageId); stage != pageStages_.end())
      row.SetIntField2(stage->second);
    stages.AddRecordParam0(row);
  }
  for (int eiId : eiIds_) {
    SDObjectStageInfo row;
    row.SetIntField0(eiId);
    row.SetIntField1(depositar_pagina::kEiKind);
    if (const auto stage = eiStages_.find(eiId); stage != eiStages_.end())
      row.SetIntField2(stage->second);
    stages.AddRecordParam0(row);
  }
  if (pageIds_.empty() && eiIds_.empty())
    return false;
  if (!Execute(stages, nullptr, true)) {
    // Code 36 without a text: the server call showed the refusal.
    SetError(kOrderFailedCode, std::wstring(), true);
    return false;
  }
  for (int i = 0; i < stages.GetResultCount0(); ++i) {
    SDObjectStageInfo row;
    // An unreadable row is passed over and adds nothing to checkedPages_ or strictStyles_; it does
    // not stop the check-in.
    if (!stages.GetStageInfo(i, row))
      continue;
    // Only page rows can mark a page for the link, font and overset checks, whereas one row of
    // either kind with field 4 set makes the styles check strict for the whole document.
    if (row.GetIntField1() == depositar_pagina::kPageKind && row.GetBoolField3())
      checkedPages_.insert(row.GetIntField0());
    if (row.GetBoolField4())
      strictStyles_ = true;
  }
  return true;
}

// False has two meanings, told apart by binariesFailed: it stays false when a frame's link is not
// up to date, and becomes true when the server refuses the call or finds the binaries not valid.
// MakeProblemReport picks its text by it.
bool KelODepositarPagina::CheckImageLinks(bool& binariesFailed)
{
  binariesFailed = false;
  if (checkedPages_.empty())
    return true;
  const KelDocument document = KelDocument::FindOpenDocument(document_.GetDocumentId(), kPageDocumentType);
  std::vector<KelPageItem> items;
  document.GetPageItems(items, true, false, true, false);
  const bool allFrames = ZelLoginData::GetInstance().GetIncludeAnchoredBinaries();
  SCVerifyBinaries verify;
  for (const KelPageItem& item : items) {
    if (!item.IsGraphicFrame())
      continue;
    // Without the setting, only frames on pages in checkedPages_ count, and a frame that lies on
    // no page is passed over. With it, every graphic frame in the list is tested, wherever it
    // lies.
    if (!allFrames) {
      KelPage page;
      if (!item.GetPage(page) || checkedPages_.count(page.GetPageId()) == 0)
        continue;
    }
    // The first outdated link settles the answer, so the server is not asked in that case.
    if (!item.IsLinkUpToDate())
      return false;
    // Ids are collected for one single call. Frames with binary ids 7, 0 and 9 send 7 and 9; zero
    // is left out.
    if (item.GetBinaryId() > 0)
      verify.AddIntParam0(item.GetBinaryId());
  }
  if (verify.GetParamCount0() == 0)
    return true;
  if (!Execute(verify, nullptr, true)) {
    binariesFailed = true;
    return false;
  }
  const bool valid = verify.GetResultBool0();
  binariesFailed = !valid;
  return valid;
}

// True lets the check-in go on. That covers a document without an id, no reference from the
// server, an unusable file name and a missing file. A refused download stops the run. A reference
// that cannot be read stops it only under strictStyles_. When styles differ, strict mode shows the
// report and stops, and otherwise the user decides.
bool KelODepositarPagina::CheckDocStyles()
{
  const int documentId = document_.GetDocumentId();
  if (documentId == 0)
    return true;
  // The reference stays in its own download folder: a name equal to the page file's cannot touch it.
  const std::wstring folder = KelRepositorioLocal::EnsureFolder(
      (depositar_pagina::fs::path(UserRepository().GetTempPath()) / L"StylesCheck" / std::to_wstring(documentId)).wstring());
  SCDownloadDocStyles download;
  download.AddIntParam0(documentId);
  SoapUserContext context;
  context.SetAttachmentFolder(folder);
  if (!Execute(download, &context, true))
    return false;
  SDDocStyle row;
  if (download.GetResultCount0() == 0 || !download.GetDocStyle(0, row))
    return true;
  const std::wstring name = row.GetFileNameField2();
  if (name.empty() || !IsPlainFileName(name)) {
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"styles check skipped, not a plain file name: \"{}\"", name);
    return true;
  }
  const std::wstring reference = (depositar_pagina::fs::path(folder) / name).wstring();
  // With the error code, exists does not throw; a test that fails counts as a missing file and the
  // check is passed.
  std::error_code error;
  if (!depositar_pagina::fs::exists(reference, error))
    return true;
  DocStylesCheck check(document_.GetUIDRef());
  if (!check.Run(reference, true)) {
    DeleteFileIfExists(reference);
    if (strictStyles_) {
      ShowMessageBox(depositar_pagina::kIconWarning, depositar_pagina::ToJuce(Translate(depositar_pagina::kStylesCheckTitle)),
                     depositar_pagina::ToJuce(Translate(L"The reference styles document could not be read.")));
      return false;
    }
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"the reference styles document could not be read: \"{}\"",
                                         reference);
    return true;
  }
  if (!check.HasObsolete() && !check.HasModified())
    return true;
  const juce::String report = depositar_pagina::ToJuce(check.GetReport());
  const juce::String title = depositar_pagina::ToJuce(Translate(depositar_pagina::kStylesCheckTitle));
  if (strictStyles_) {
    ShowMessageWithTextBlock(
        depositar_pagina::kIconWarning, title,
        depositar_pagina::ToJuce(Translate(L"You can not checkin this document because it contains incorrect document "
                                           L"styles.\nYou must correct this problem to checkin this document.\nHere are "
                                           L"the list of obsolete styles and modified styles.\n\n")),
        report);
    return false;
  }
  const int answer = AskYesNoWithText(
      depositar_pagina::kIconWarning, title,
      depositar_pagina::ToJuce(Translate(L"This document contains incorrect document styles.\nDo you want to checkin "
                                         L"this document?\nHere are the list of obsolete styles and modified "
                                         L"styles.\n\n")),
      report);
  return answer == 1;
}

// Deletes frames that have no ei of their own but lie on a page whose ei is not fully checked out.
// Both layout and content are needed: with layout true and content false, the frame is a stray.
// Frames on no page, or on a page without an ei, are kept.
bool KelODepositarPagina::CheckFrames()
{
  std::vector<KelPageItem> items;
  document_.GetPageItems(items, true, false, false, false);
  std::vector<ZiPageItem> strays;
  for (const KelPageItem& item : items) {
    if (item.GetEiId() != 0)
      continue;
    // A threaded frame is judged by the page of the first frame in its thread, so all parts of a
    // text flow get the same answer even when it runs over several pages.
    const KelPageItem first(item.GetFirstThreadFrame().IsValid() ? KelPageItem(item.GetFirstThreadFrame()) : item);
    KelPage page;
    if (!first.GetPage(page))
      continue;
    const int pageEi = page.GetEiId();
    if (pageEi == 0)
      continue;
    bool layout = false;
    bool content = false;
    document_.IsEiLayoutCheckedOut(pageEi, layout);
    document_.IsEiContentCheckedOut(pageEi, content);
    if (!layout || !content)
      strays.push_back(item);
  }
  if (strays.empty())
    return true;
  // The strays are collected first and deleted together, so the list being walked does not change
  // under the loop. The save then brings the file in line with the document.
  document_.DeleteItems(strays);
  if (!document_.Save()) {
    SetSaveError();
    return false;
  }
  return true;
}

// Merges the server's version with the open document_ and only shows the message on failure; the
// caller sets the error code.
bool KelODepositarPagina::MergeNewerVersion(const SDInfoDoc& serverVersion)
{
  ZelMergeDoc merge;
  merge.PlaceArchivedPreviews();
  if (merge.MergeDownloadedDocument(serverVersion, document_))
    return true;
  ShowMessageBox(depositar_pagina::kIconWarning, depositar_pagina::ToJuce(Translate(depositar_pagina::kTitle)),
                 depositar_pagina::ToJuce(Translate(L"Error merging document")));
  return false;
}

// Saves the document with its check-out marks cleared, records the file path and keeps a numbered
// copy. The save comes first so that the copy has the same cleared marks.
bool KelODepositarPagina::SaveCopy()
{
  if (!document_.SaveWithCheckoutMarksCleared())
    return false;
  std::wstring path;
  if (!document_.GetFilePath(path))
    return false;
  documentFilePath_ = path;
  const depositar_pagina::fs::path file(path);
  // A copy that cannot be written is this step's failure, not an internal error.
  try {
    const depositar_pagina::fs::path folder = KelRepositorioLocal::EnsureFolder(
        UserRepository().GetCopiasPaginasPath(document_.GetDocumentId()));
    std::wstring ext = file.extension().wstring();
    // Makes sure a dot separates number and extension. A file without an extension gets a lone
    // dot, so "page" is copied as "page-1.".
    if (ext.empty() || ext.front() != L'.')
      ext = L"." + ext;
    depositar_pagina::fs::path copy;
    std::error_code error;
    // Takes the first free number and leaves earlier copies alone: with A12-1.indd and A12-2.indd
    // present, A12.indd is copied as A12-3.indd. A failed existence test also reads as free, so an
    // error cannot keep the loop running.
    for (int n = 1;; ++n) {
      copy = folder / fmt::format(L"{}-{:d}{}", file.stem().wstring(), n, ext);
      if (!depositar_pagina::fs::exists(copy, error))
        break;
    }
    return CopyFileIfExists(path, copy.wstring(), true);
  } catch (const depositar_pagina::fs::filesystem_error& failure) {
    // Only file system errors end here and become a save error in CheckInSteps; other exceptions
    // go up to Ejecutar, which ends the run and throws them on.
    VyLogger::GetInstance().Log(VyLogLevel::kError, fmt::format("check-in: the copy was not kept: {}", failure.what()));
    return false;
  }
}
