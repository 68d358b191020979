/*
 * Checks pages and editorial items out of the server, or fetches them read-only, and opens and
 * sets up the resulting documents. One server answer drives the later stages: its rows are checked
 * for usable file names, turned into a download list, fetched into the temp folder, then opened
 * one by one and given the server's data. The order matters because each stage relies on the one
 * before, and a failed stage skips those after it. The stages share the ids of read-only documents
 * found open, the styles documents already queued and the styles report, which are cleared at the
 * start of a run.
 */
#include "ui/shell/orders/KelORetirarPagina.h"

#include <algorithm>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <system_error>

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/CommandSequenceScope.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/TextAttributes/DocStylesCheck.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZelMergeDoc.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/CmdUtils.h"
#include "host/objects/InterfacePtr.h"
#include "session/SoapUserContext.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckOut.h"
#include "soap/Commands/SCDownloadDoc.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/orders/OrderPageRecords.h"
#include "ui/shell/orders/OrderSupport.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyProgressManager.h"

namespace retirar_pagina {

namespace fs = std::filesystem;

constexpr int kContinueTagPrivilege = 1125;
constexpr int kIconWarning = 2;
constexpr int kIconInformation = 3;
const wchar_t* const kTitle = L"Zel";

void ShowMessage(int iconKind, const std::wstring& message)
{
  ShowMessageBox(iconKind, juce::String(kTitle), juce::String(message.c_str()));
}

/// Row i of the check-out answer; false when it is not a row.
bool RowAt(const SCCheckOut& checkOut, int i, SDInfoDoc& row)
{
  return checkOut.GetInfoDoc(i, row);
}

} // namespace retirar_pagina

KelORetirarPagina::KelORetirarPagina() : KelOrden(kRetirarPagina, true) {}

KelORetirarPagina::~KelORetirarPagina() = default;

// Shows the text at once and marks the run as stopped, but throws nothing: the caller must still
// return its own failure value for the later stages to be skipped.
void KelORetirarPagina::Fail(const std::wstring& text, bool showAsWarning)
{
  retirar_pagina::ShowMessage(showAsWarning ? retirar_pagina::kIconWarning : retirar_pagina::kIconInformation, text);
  stopped_ = true;
}

void KelORetirarPagina::Ejecutar()
{
  // Released after everything else, at the very end of the run.
  const CommandSequenceScope sequence; // everything undoes as one step
  // As the later of the two locals it is destroyed first, just before the command sequence ends.
  const ZelDBObserverLocker locker;
  // Only what a run gathers is cleared; the requested ids and the flags are input and stay as they
  // are.
  stylesReport_.clear();
  stylesChanged_ = false;
  stopped_ = false;
  // An id left here from an earlier run would keep its styles document from being downloaded
  // again, although that run deleted the file at its end.
  stylesDocuments_.clear();
  openReadOnly_.clear();
  stylesFiles_.clear();

  // The 4 matches the AdvanceTask calls on the full path: analysing, communicating, opening local
  // documents, opening documents. Adding a stage means raising it.
  VyProgressManager::StartTask(Translate(L"Check Out"), 4, false, false);
  VyProgressManager::SetTaskStatus(Translate(L"Analysing pages"));
  VyProgressManager::AdvanceTask();
  {
    // The block ends the life of the call and its answer before the progress display is closed and
    // the styles report is shown.
    ZelServerCall call;
    SCCheckOut checkOut;
    for (int pageId : pageIds_)
      checkOut.AddIntParam3(pageId);
    for (int eiId : eiIds_)
      checkOut.AddIntParam4(eiId);
    checkOut.SetBoolParam0(readOnly_);
    checkOut.SetBoolParam1(checkoutLayout_);
    checkOut.SetBoolParam2(checkoutContent_);
    checkOut.SetBoolParam7(allEis_);
    checkOut.SetIntParam8(stageId_);
    checkOut.SetIntParam6(ZelLoginData::GetInstance().GetClientType());

    VyProgressManager::SetTaskStatus(Translate(L"Communicating with the server"));
    VyProgressManager::AdvanceTask();
    if (!call.Execute(checkOut, nullptr, true)) {
      // Shown by the server call; the order ends without an error code.
      stopped_ = true;
    } else {
      const int rows = checkOut.GetResultCount0();
      // Runs before anything is downloaded or moved, because these names are later joined to local
      // folders.
      if (CheckServerFileNames(checkOut, rows)) {
        VyProgressManager::SetTaskStatus(Translate(L"Opening local documents"));
        VyProgressManager::AdvanceTask();
        const DownloadList downloads = DecideDownloads(checkOut, rows);
        const std::wstring tempFolder = UserRepository().GetTempPath();
        // An empty list is not a failure: the loop in Download does not run, it returns true, and
        // the rows are served by documents that are open or on disk.
        if (Download(downloads, tempFolder)) {
          VyProgressManager::SetTaskStatus(Translate(L"Opening documents"));
          VyProgressManager::AdvanceTask();
          OpenDocuments(checkOut, rows, tempFolder);
        }
      }
    }
  }

  // Refusals and failed stages come through here too, so progress is closed and the styles files
  // are removed whichever stage ended the run.
  VyProgressManager::EndAll();
  if (stylesChanged_) {
    ShowMessageWithTextBlock(
        retirar_pagina::kIconWarning, juce::String(Translate(L"Document Styles check").c_str()),
        juce::String(Translate(L"Some styles have changed.\nPlease veriry the documents.\nHere are the list of "
                               L"obsolete styles and modified styles.\n\n")
                         .c_str()),
        juce::String(stylesReport_.c_str()));
  }
  // A styles document shared by several documents serves each of their checks; removed last.
  for (const std::wstring& file : stylesFiles_)
    DeleteFileIfExists(file);
  // Also needed after a failure, since documents handled before the failing row stay set up.
  OrderHooks::RefreshIfOpen();
}

// Tests the three names of a row that end up in local paths: field 2 is the downloaded file, field
// 10 the stem of the local file, field 24 the styles document. One bad name in one row stops the
// whole run, not just that row.
bool KelORetirarPagina::CheckServerFileNames(const SCCheckOut& checkOut, int rows)
{
  for (int i = 0; i < rows; ++i) {
    SDInfoDoc row;
    if (!retirar_pagina::RowAt(checkOut, i, row))
      continue;
    const std::wstring names[] = {row.GetStringField2(), row.GetStringField10(), row.GetStringField24()};
    for (std::size_t n = 0; n < std::size(names); ++n) {
      // The downloaded file's name is needed; the other two may be empty.
      if ((names[n].empty() && n != 0) || IsPlainFileName(names[n]))
        continue;
      const std::wstring text = TranslateWith(L"Invalid file name received from the server: {}", names[n]);
      // The text is passed as an argument, not as the format, so braces in a server name are not
      // taken for placeholders.
      VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"{}", text);
      Fail(text, true);
      return false;
    }
  }
  return true;
}

// Lists the files to fetch, as pairs of name and document type. It also fills openReadOnly_, which
// makes OpenDocuments skip those rows, so it has to run first. For an editable row with a local
// version, the versions decide: local 3 and server 5 means a download, local 5 and server 5 none
// as long as the document is open or its file exists. A local version of 0 on a document that is
// not open means there is no local copy to use, so it is downloaded.
KelORetirarPagina::DownloadList KelORetirarPagina::DecideDownloads(const SCCheckOut& checkOut, int rows)
{
  DownloadList files;
  for (int i = 0; i < rows; ++i) {
    SDInfoDoc row;
    if (!retirar_pagina::RowAt(checkOut, i, row))
      continue;
    const int id = row.GetIntField0();
    const int serverVersion = row.GetIntField1();
    const int localVersion = row.GetIntField9();
    if (readOnly_) {
      const KelDocument open = KelDocument::FindOpenReadOnlyDocument(id, kPageDocumentType);
      if (open.IsValid()) {
        openReadOnly_.insert(id);
        std::wstring path;
        open.GetFilePath(path);
        retirar_pagina::ShowMessage(retirar_pagina::kIconInformation, TranslateWith(L"The document {} is already open.",
                                                     retirar_pagina::fs::path(path).filename().wstring()));
      } else {
        files.emplace_back(row.GetStringField2(), kPageDocumentType);
      }
    } else if (KelDocument::FindOpenDocument(id, kPageDocumentType).IsValid()) {
      if (localVersion < serverVersion)
        files.emplace_back(row.GetStringField2(), kPageDocumentType);
    } else if (localVersion != 0) {
      std::error_code error;
      // With the error_code form a failing lookup does not throw; it counts as a missing file and
      // leads to a download.
      if (!retirar_pagina::fs::exists(retirar_pagina::fs::path(GetLocalFilePath(row)), error) || localVersion < serverVersion)
        files.emplace_back(row.GetStringField2(), kPageDocumentType);
    } else {
      files.emplace_back(row.GetStringField2(), kPageDocumentType);
    }
    const std::wstring stylesName = row.GetStringField24();
    // The second member of the insert result is true only the first time an id is seen, so two
    // rows with styles id 7 queue that document once. This is also done for rows whose page
    // document needs no download.
    if (!stylesName.empty() && stylesDocuments_.insert(row.GetIntField19()).second)
      files.emplace_back(stylesName, kStylesDocumentType);
  }
  return files;
}

// Fetches the files one after another and stops at the first failure. Files fetched before it stay
// in the temp folder.
bool KelORetirarPagina::Download(const DownloadList& files, const std::wstring& tempFolder)
{
  VyProgressManager::StartRange(Translate(L"Downloading"), 1, static_cast<int>(files.size()));
  bool downloaded = true;
  for (std::size_t n = 0; n < files.size() && downloaded; ++n) {
    VyProgressManager::SetPosition(static_cast<int>(n) + 1);
    ZelServerCall call;
    SCDownloadDoc download;
    download.SetStringParam0(files[n].first);
    download.SetIntParam1(files[n].second);
    download.SetIntParam3(ZelLoginData::GetInstance().GetClientType());
    SoapUserContext context;
    context.SetAttachmentFolder(tempFolder);
    if (!call.Execute(download, &context, true)) {
      downloaded = false;
      Fail(Translate(L"Error downloading document") + L": " + files[n].first, true);
    }
  }
  VyProgressManager::EndRange();
  return downloaded;
}

// For each row, picks the document already open, the local file or the fresh download, in that
// order for an editable checkout, then sets it up. The first failure ends the loop, while rows
// already handled keep their result.
void KelORetirarPagina::OpenDocuments(const SCCheckOut& checkOut, int rows, const std::wstring& tempFolder)
{
  for (int i = 0; i < rows; ++i) {
    SDInfoDoc row;
    if (!retirar_pagina::RowAt(checkOut, i, row))
      continue;
    const int id = row.GetIntField0();
    KelDocument document;
    // The flag existing means a local document is kept and may need merging; place means the
    // download must first be moved to its folder. For a document that is already open, existing is
    // true and toOpen stays empty, so nothing is opened again.
    bool existing = false;
    bool place = false;
    std::wstring toOpen;
    if (readOnly_) {
      if (openReadOnly_.count(id) != 0)
        continue;
      place = true;
    } else if (const KelDocument open = KelDocument::FindOpenDocument(id, kPageDocumentType); open.IsValid()) {
      document = open;
      existing = true;
    } else if (row.GetIntField9() == 0) {
      place = true;
    } else {
      std::error_code error;
      toOpen = GetLocalFilePath(row);
      // This repeats the test made in DecideDownloads: a file found missing there was downloaded
      // and is placed here. Change both together, or a row could be placed without a download.
      existing = retirar_pagina::fs::exists(retirar_pagina::fs::path(toOpen), error);
      place = !existing;
    }
    bool stop = false;
    if (place) {
      toOpen = PlaceDownloadedDocument(row, tempFolder);
      // An empty path means the failure was already shown. It also keeps Open from being called,
      // so the document stays invalid and the set-up below is skipped.
      stop = toOpen.empty();
    }
    if (!toOpen.empty() && !document.Open(toOpen, true)) {
      Fail(Translate(L"Error opening document"), true);
      stop = true;
    }
    if (document.IsValid()) {
      SetUpCheckedOutDocument(document, row, existing, tempFolder);
      if (!existing)
        document.StorePreviewSnapshots();
    }
    if (stop)
      break;
  }
}

// Builds the path of the local copy of an editable page document. Field 10 "front" gives
// front.indd; when it is empty, id 12 with local version 3 gives p12(00003).indd. DecideDownloads
// and OpenDocuments both rely on it, so they look at the same file.
std::wstring KelORetirarPagina::GetLocalFilePath(const SDInfoDoc& row)
{
  const int id = row.GetIntField0();
  const std::wstring stem = row.GetStringField10();
  std::wstring name = stem + L".indd";
  if (stem.empty()) {
    wchar_t numbered[64];
    std::swprintf(numbered, std::size(numbered), L"p%d(%05d).indd", id, row.GetIntField9());
    name = numbered;
  }
  return (retirar_pagina::fs::path(UserRepository().GetPaginasPath(id)) / name).wstring();
}

// Moves the download from the temp folder to its place in the folder for the id and returns the
// new path, or an empty string once the failure has been shown.
std::wstring KelORetirarPagina::PlaceDownloadedDocument(const SDInfoDoc& row, const std::wstring& tempFolder)
{
  const int id = row.GetIntField0();
  const std::wstring downloadedName = row.GetStringField2();
  const retirar_pagina::fs::path downloaded = retirar_pagina::fs::path(tempFolder) / downloadedName;
  const retirar_pagina::fs::path folder = readOnly_ ? UserRepository().GetSoloLecturaPath(id) : UserRepository().GetPaginasPath(id);
  // Field 4 answers empty for a name that is not one plain component: the downloaded name serves.
  const std::wstring localName = row.GetStringField4();
  // Field 4 is used without an extension, so that of the download is added: "cover" with a
  // downloaded x12.indd becomes cover.indd.
  retirar_pagina::fs::path name = localName.empty() ? retirar_pagina::fs::path(downloadedName) : retirar_pagina::fs::path(localName + downloaded.extension().wstring());
  // Read-only copies carry a suffix before the extension, so cover.indd becomes cover-SL.indd.
  if (readOnly_)
    name = name.stem().wstring() + L"-SL" + name.extension().wstring();
  const retirar_pagina::fs::path target = folder / name;
  // Tested before the move, so that the file behind an open document is not touched.
  if (KelDocument::FindOpenDocumentByPath(target.wstring()).IsValid()) {
    Fail(TranslateWith(L"The document {} is already open.", name.wstring()), false);
    return {};
  }
  try {
    retirar_pagina::fs::create_directories(folder);
    MoveFileIfExists(downloaded.wstring(), target.wstring(), true);
  } catch (const std::exception& error) {
    std::wstring text;
    // The cast through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9 and not a value with the high bits set.
    for (const char* c = error.what(); *c != '\0'; ++c)
      text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    Fail(text, true);
    return {};
  }
  return target.wstring();
}

// Brings a document in line with its row, whether it was just placed or existed before. Merging,
// locks and the styles check belong to editable checkouts only; a read-only copy has its frames
// unlocked instead.
void KelORetirarPagina::SetUpCheckedOutDocument(KelDocument& document, const SDInfoDoc& row, bool existing,
                                                const std::wstring& tempFolder)
{
  // The merge test must come before SetVersion below. A document at version 3 with the server at 5
  // is merged and then marked 5; with the version set first, the test would read 5 < 5 and the
  // merge would be skipped.
  if (!readOnly_ && existing && document.GetVersion() < row.GetIntField1()) {
    ZelMergeDoc merge;
    merge.MergeServerVersion(row.GetIntField0());
  }
  document.SetReadOnly(readOnly_);
  document.SetVersion(row.GetIntField1());
  RecordServerData(document, row);
  RecordEiStates(document, row);
  if (readOnly_) {
    document.UnlockAllFrames();
  } else {
    document.CheckDeletedEis();
    document.ApplyCheckoutLocks();
    CheckStyles(document, row, tempFolder);
  }
  // Saved last, so the ids, states, locks and styles data set above are included.
  document.Save();
  document.InvalidateViews();
}

// Sets the document's own fields first, then replaces the page data and writes the item and page
// records, and only then stamps the frames, which needs the id set on the first line.
void KelORetirarPagina::RecordServerData(KelDocument& document, const SDInfoDoc& row)
{
  document.SetDocumentId(row.GetIntField0());
  document.SetDocType(kPageDocumentType);
  document.SetCeId(row.GetIntField12());
  document.SetPrivilegeScopeId(row.GetIntField13());
  document.SetInstPubId(row.GetIntField14());
  document.SetSyncValue(row.GetIntField23());
  document.SetBinaryEiLink(row.GetIntField25());
  document.SetPreviewResolution(row.GetIntField26());
  document.SetPreviewScale(row.GetIntField27());
  document.SetPreviewFixedWidth(row.GetIntField28());
  std::vector<ZiPage> pages;
  document.GetPages(pages);
  // Old page data goes before the new records are written; in the opposite order this loop could
  // remove what was just written.
  for (const ZiPage& page : pages)
    KelPage(page).RemoveData();
  WriteEiRecords(document, row);
  WritePageRecords(document, row);
  document.StampDocumentIdOnFrames();
  document.RunStoriesFlagCommand(row.GetBoolField21());
  document.UpdateEisFromFrames();
  document.SaveDocData();
  // The privilege is tested for the same two values stored above as CeId and PrivilegeScopeId. The
  // tag setting belongs to the session, not to the document, and a row without the privilege
  // leaves it as it is instead of turning it off.
  if (ZelPrivileges::GetInstance().HasPrivilege(retirar_pagina::kContinueTagPrivilege, row.GetIntField12(), row.GetIntField13())) {
    if (const hs::InterfacePtr<IZelTagUtils> tags(QuerySessionTagUtils()); tags)
      tags->SetContinueTag(true);
  }
}

// Copies the checkout state of each item in the row to the document. For a read-only copy the
// server's flags are replaced by fixed values, so layout and content are recorded alike for every
// item.
void KelORetirarPagina::RecordEiStates(KelDocument& document, const SDInfoDoc& row)
{
  for (int i = 0; i < row.GetInfoEICount(); ++i) {
    SDInfoEI ei;
    if (!row.GetInfoEI(i, ei))
      continue;
    const int eiId = ei.GetIntField0();
    document.SetEiExtraId(eiId, ei.GetIntField20());
    if (readOnly_) {
      document.SetEiInfo(eiId, ei.GetIntField20(), ei.GetIntField4(), false, false);
      document.SetEiLayoutCheckout(eiId, true, false);
      document.SetEiContentCheckout(eiId, true, false);
    } else {
      // Mind the order: SetEiInfo takes field 3 before field 2, while below field 2 goes with the
      // layout and field 3 with the content. Field 1 is shared by both.
      document.SetEiInfo(eiId, ei.GetIntField20(), ei.GetIntField4(), ei.GetBoolField3(), ei.GetBoolField2());
      document.SetEiLayoutCheckout(eiId, ei.GetBoolField1(), ei.GetBoolField2());
      document.SetEiContentCheckout(eiId, ei.GetBoolField1(), ei.GetBoolField3());
    }
    document.SetEiType(eiId, ei.GetIntField11());
  }
}

// Compares the document's styles with the downloaded styles document and adds any findings to the
// report that Ejecutar shows once for the whole run. A row that names no styles document is left
// alone.
void KelORetirarPagina::CheckStyles(KelDocument& document, const SDInfoDoc& row, const std::wstring& tempFolder)
{
  const std::wstring stylesName = row.GetStringField24();
  if (stylesName.empty())
    return;
  const std::wstring path = (retirar_pagina::fs::path(tempFolder) / stylesName).wstring();
  // Each path is kept once, however many documents share it. The file must stay until the run
  // ends, because a later row may be checked against it.
  if (std::find(stylesFiles_.begin(), stylesFiles_.end(), path) == stylesFiles_.end())
    stylesFiles_.push_back(path);
  DocStylesCheck check(document.GetUIDRef());
  const bool read = check.Run(path, false);
  // Recorded whatever the check found, even when the styles document could not be read.
  document.SetDocInfo19(row.GetIntField19());
  document.SetDocInfo20(row.GetIntField20());
  document.SetStyleFileName(stylesName);
  // An unreadable styles document does not stop the checkout; it becomes an entry in the report,
  // and the remaining rows are still processed.
  if (!read) {
    stylesReport_ += Translate(L"Document ") + document.GetName() + L":\n" +
                     Translate(L"The reference styles document could not be read.") + L"\n";
    stylesChanged_ = true;
  } else if (check.HasObsolete() || check.HasModified()) {
    stylesReport_ += Translate(L"Document ") + document.GetName() + L":\n" + check.GetReport();
    stylesChanged_ = true;
  }
}
