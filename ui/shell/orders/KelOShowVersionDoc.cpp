/*
 * Turns a list of requested document versions into opened, stripped files, one entry after
 * another, on the main thread. Each entry takes one of two routes, a copy from the local copies
 * folder or a server download moved out of the temp folder, and both end in the same
 * open-and-strip step. A target that is already open counts as shown and is left alone. While the
 * host opens a file, a flag shared through a static query marks it as a version. Entries that fail
 * are collected, and the run ends with one error naming them.
 */
#include "ui/shell/orders/KelOShowVersionDoc.h"

#include <algorithm>
#include <filesystem>
#include <fmt/xchar.h>
#include <system_error>

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyFileUtils.h"
#include "common/VyTranslations.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SCDownloadDocVersion.h"
#include "ui/session/IVyAnnotDoc.h"
#include "ui/shell/orders/OrderSupport.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyProgressManager.h"

namespace show_version {

namespace fs = std::filesystem;

/// Set while a version opens (main thread only).
bool openingVersion = false;

/// Marks the opening of a version for as long as it lives.
class OpeningVersion
{
 public:
  // The flag is a plain bool, not a counter, so two of these must not overlap: the first to be
  // destroyed would clear it for both.
  OpeningVersion() { openingVersion = true; }
  ~OpeningVersion() { openingVersion = false; }
  OpeningVersion(const OpeningVersion&) = delete;
  OpeningVersion& operator=(const OpeningVersion&) = delete;
};

/// The content tag text attribute of the model plug-in.
constexpr hs::ClassID kContentTagAttributeClass{0xC1A09};
constexpr int kIconQuestion = 1;
constexpr int kAnswerYes = 1;

bool IsOpenAt(const fs::path& path)
{
  return KelDocument::FindOpenDocumentByPath(path.wstring()).IsValid();
}

/// False, with a WARN line, for a name that is not one plain name component.
bool CheckName(const std::wstring& name)
{
  if (IsPlainFileName(name))
    return true;
  VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Invalid file name: {}", name);
  return false;
}

/// Removes the content tags of every story, the last story first.
void ClearContentTags(KelDocument& document)
{
  hs::UIDList stories(document.GetUIDRef().GetDataBase());
  document.GetStories(stories);
  const hs::InterfacePtr<hs::ITextAttributeUtils> attributes(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
  if (!attributes)
    return;
  for (hs::int32 i = stories.Length() - 1; i >= 0; --i) {
    const hs::InterfacePtr<hs::ITextModel> model(stories.GetRef(i), hs::IID_ITEXTMODEL);
    // The story's final character carries no tag; the host refuses a range reaching past it.
    const hs::int32 length = model ? model->TotalLength() - 1 : 0;
    // A story holding just its final character has a total length of 1, which gives 0 here and is
    // skipped, as is a story without a text model.
    if (length <= 0)
      continue;
    const hs::InterfacePtr<hs::ICommand> clear(attributes->BuildClearTextAttrCmd(
        model.get(), 0, length, {kContentTagAttributeClass}, hs::kCharAttrStrandBoss));
    // A failed clear is given up for that story alone. The global error code goes back to success
    // so that the failure does not carry over into the commands for the remaining stories.
    if (clear && hs::CmdUtils::ProcessCommand(clear.get()) != hs::kSuccess)
      hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
  }
}

void RemovePageRecords(KelDocument& document)
{
  std::vector<KelPage> pages;
  document.GetPages(pages);
  for (KelPage& page : pages)
    page.RemoveData();
}

} // namespace show_version

KelOShowVersionDoc::KelOShowVersionDoc(bool notifyOnDone) : KelOrden(kShowVersionDoc, notifyOnDone) {}

KelOShowVersionDoc::~KelOShowVersionDoc() = default;

// Nothing is checked here; names are tested when the order runs. The file name is used for local
// entries only, while the version number selects the server download and appears in the failure
// text of both kinds.
void KelOShowVersionDoc::AddVersion(int documentId, int version, bool local, const std::wstring& fileName)
{
  versions_.push_back({documentId, version, local, fileName});
}

void KelOShowVersionDoc::Ejecutar()
{
  // One step more than there are entries, for the analysis step: three versions make four steps,
  // one advanced before the loop and one after each entry, whether it succeeded or not.
  VyProgressManager::StartTask(Translate(L"Showing Versions"), static_cast<int>(versions_.size()) + 1, false, false);
  VyProgressManager::SetTaskStatus(Translate(L"Analysing versions"));
  VyProgressManager::AdvanceTask();
  std::wstring failed;
  for (const Version& entry : versions_) {
    const bool shown = entry.local ? OpenLocalVersion(entry.documentId, entry.fileName)
                                   : DownloadVersion(entry.documentId, entry.version);
    // A failed entry does not stop the loop. Document 12 version 3 and document 15 version 1
    // failing give "12/3, 15/1".
    if (!shown)
      failed += (failed.empty() ? L"" : L", ") + fmt::format(L"{:d}/{:d}", entry.documentId, entry.version);
    VyProgressManager::AdvanceTask();
  }
  VyProgressManager::EndAll();
  // The user saw each failure already (or, for a missing local copy, nothing was there to show).
  if (!failed.empty())
    SetError(kOrderFailedCode, L"Versions not opened: " + failed);
}

bool KelOShowVersionDoc::OpenLocalVersion(int documentId, const std::wstring& fileName)
{
  if (fileName.empty() || !show_version::CheckName(fileName))
    return false;
  const KelRepositorioLocal repository = UserRepository();
  const show_version::fs::path target = show_version::fs::path(repository.GetVersionControlPath(documentId)) / fileName;
  // Tested before the copy, so that the file under an open document is not replaced.
  if (show_version::IsOpenAt(target))
    return true;
  show_version::fs::path source = show_version::fs::path(repository.GetCopiasPaginasPath(documentId)) / fileName;
  // A name without an extension is looked up as an InDesign file: "p12" is searched for as
  // "p12.indd".
  if (!source.has_extension())
    source += L".indd";
  std::error_code error;
  // With the error code overload a file system failure does not throw; it reads as a missing copy
  // and the entry fails.
  if (!show_version::fs::exists(source, error))
    return false;
  try {
    CopyFileIfExists(source.wstring(), target.wstring(), true);
  } catch (const std::exception& copyError) {
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, fmt::format("version copy failed: {}", copyError.what()));
    return false;
  }
  return OpenAndStrip(documentId, target.wstring());
}

bool KelOShowVersionDoc::DownloadVersion(int documentId, int version)
{
  const KelRepositorioLocal repository = UserRepository();
  const std::wstring tempFolder = repository.GetTempPath();
  SCDownloadDocVersion download;
  download.SetIntParam0(documentId);
  download.SetIntParam1(version);
  download.SetBoolParam2(false);
  SoapUserContext context;
  context.SetAttachmentFolder(tempFolder);
  ZelServerCall call;
  if (!call.Execute(download, &context, true))
    return false;
  // Both names read empty unless they are one plain name component.
  const std::wstring downloadedName = download.GetDownloadedFileName();
  if (!show_version::CheckName(downloadedName))
    return false;
  const show_version::fs::path downloaded = show_version::fs::path(tempFolder) / downloadedName;
  // The name to keep the version under reads empty when it is not plain: the downloaded name serves.
  const std::wstring keptName = download.GetResultString2();
  // The kept name has no extension of its own and borrows that of the download: "A" with a
  // downloaded "x.indd" gives "A.indd".
  const std::wstring targetName = keptName.empty() ? downloadedName : keptName + downloaded.extension().wstring();
  // The joined name is checked again because it becomes part of the target path. On refusal the
  // download is deleted, since nothing else would pick it up from the temp folder.
  if (!show_version::CheckName(targetName)) {
    DeleteFileIfExists(downloaded.wstring());
    return false;
  }
  const show_version::fs::path target = show_version::fs::path(repository.GetVersionControlPath(documentId)) / targetName;
  // The open document stays as it is, so the fresh download is dropped and the entry still counts
  // as shown.
  if (show_version::IsOpenAt(target)) {
    DeleteFileIfExists(downloaded.wstring());
    return true;
  }
  try {
    MoveFileIfExists(downloaded.wstring(), target.wstring(), true);
  } catch (const std::exception& moveError) {
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, fmt::format("version move failed: {}", moveError.what()));
    return false;
  }
  return OpenAndStrip(documentId, target.wstring());
}

bool KelOShowVersionDoc::IsOpeningVersion()
{
  return show_version::openingVersion;
}

bool KelOShowVersionDoc::OpenAndStrip(int documentId, const std::wstring& target)
{
  KelDocument document;
  bool opened = false;
  {
    // The inner block ends the mark as soon as the open returns, before the question to the user
    // or the stripping starts.
    const show_version::OpeningVersion opening;
    opened = document.Open(target, true);
  }
  if (!opened) {
    AskRemoveLocalInfo(documentId, target);
    return false;
  }
  StripVersionDocument(document);
  return true;
}

void KelOShowVersionDoc::StripVersionDocument(KelDocument& document)
{
  // Page, document and EI records go first and are saved before the frames are touched, so the
  // file on disk has a state without them even if a later step does not finish.
  show_version::RemovePageRecords(document);
  document.ResetDocData();
  document.ClearEiInfos();
  document.Save();
  std::vector<KelPageItem> frames;
  document.GetPageItems(frames, true, false, true, true);
  for (KelPageItem& frame : frames) {
    frame.SetPositionLocked(false);
    frame.SetEditLocked(false);
    frame.ResetDataKeepBinary();
  }
  show_version::ClearContentTags(document);
  show_version::RemovePageRecords(document);
  if (const hs::InterfacePtr<IVyAnnotDoc> annotations(document.GetUIDRef(), IVyAnnotDoc::kDefaultIID); annotations)
    annotations->ClearAll();
  // The frame, content tag and annotation changes all come after the first save; without this one
  // they would exist only in the open document.
  document.Save();
}

void KelOShowVersionDoc::AskRemoveLocalInfo(int documentId, const std::wstring& path)
{
  const std::wstring message =
      TranslateWith(L"Can not find document:\n{}\nDo you want to remove local document information?", path);
  // Any answer other than yes leaves the local information untouched.
  if (AskYesNo(show_version::kIconQuestion, juce::String(L"Zel"), juce::String(message.c_str())) != show_version::kAnswerYes)
    return;
  const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>());
  if (!contents)
    return;
  // An open copy of the document (a checked-out one) may hold contents not yet saved.
  std::vector<ZiDocument> open;
  GetOpenDocuments(open);
  // Compared by document id, not by path: a working copy lies elsewhere than the version file that
  // failed to open. One match is enough to keep the contents, though the context is saved either
  // way.
  const bool anyOpen = std::any_of(open.begin(), open.end(), [documentId](const ZiDocument& document) {
    return KelDocument(document).GetDocumentId() == documentId;
  });
  if (!anyOpen)
    contents->ReleaseDocument(documentId);
  contents->SaveContext();
}
