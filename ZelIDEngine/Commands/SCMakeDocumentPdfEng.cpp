#include "ZelIDEngine/Commands/SCMakeDocumentPdfEng.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "ZelIDEngine/Commands/detail/MergeFailure.h"
#include "ZelIDEngine/Commands/detail/OverflowRow.h"
#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "common/SCErrorTypes.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VySoapException.h"
#include "common/VyTextUtils.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelMergeDoc.h"
#include "host/objects/InterfacePtr.h"
#include "session/KelRepositorioLocal.h"
#include "session/detail/SessionWorkspace.h"
#include "soapH.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// Items of the answer: the PDF's file name, the overflow rows.
constexpr int kDocumentPdfAnswerItems = 2;

// Finishes the command when Execute is left before its own finish step.
class DocumentPdfFinishGuard
{
public:
  DocumentPdfFinishGuard(SCMakeDocumentPdfEng& command, int documentId) : command_(command), documentId_(documentId) {}
  ~DocumentPdfFinishGuard()
  {
    if (!armed_)
      return;
    // Another exception is on its way out: a failing finish must not replace it.
    try {
      command_.Finish(documentId_);
    } catch (...) {
      LogErrorCString("{}", "The document PDF command could not close its document or remove its working folder");
    }
  }
  DocumentPdfFinishGuard(const DocumentPdfFinishGuard&) = delete;
  DocumentPdfFinishGuard& operator=(const DocumentPdfFinishGuard&) = delete;

  /// The finish step, run once on the way out without a failure.
  void Finish()
  {
    armed_ = false;
    command_.Finish(documentId_);
  }

private:
  SCMakeDocumentPdfEng& command_;
  int documentId_;
  bool armed_ = true;
};

} // namespace

SCMakeDocumentPdfEng::SCMakeDocumentPdfEng(vys__CRequest* request)
  : SCMakeDocumentPDF(request), SoapCommandEng(static_cast<SCMakeDocumentPDF&>(*this)) {}

void SCMakeDocumentPdfEng::Execute()
{
  const int documentId = GetIntParam0();
  fetch1_.AddDocumentId(documentId);
  fetch1_.GetDocuments(false, false, false, false);
  try {
    DocumentPdfFinishGuard guard(*this, documentId);
    MergeAndReport(documentId);
    guard.Finish();
  } catch (const VySoapException& failure) {
    ThrowSoapException(failure);
  }
}

void SCMakeDocumentPdfEng::MergeAndReport(int documentId)
{
  // The name joins the Temp folder, where the download goes and whence it is deleted.
  const std::wstring editorFile = GetStringParam6();
  if (editorFile.empty() || !IsPlainFileName(editorFile))
    engine_detail::ThrowPageCommandError("Invalid editor document");
  KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
  if (!document.IsValid())
    engine_detail::ThrowPageCommandError("Invalid indesign document");

  std::vector<SDAdjustEi> pairs;
  for (int i = 0; i < GetAdjustEiCount(); ++i) {
    SDAdjustEi row(static_cast<vys__array*>(nullptr));
    if (GetAdjustEi(i, row))
      pairs.push_back(row);
  }
  ZelMergeDoc merge;
  for (const SDAdjustEi& row : pairs)
    merge.SetEiAdjustment(row.GetIntField0(), row.GetIntField1());
  const KelRepositorioLocal repository = UserRepository();
  workFolder_ = ToWidePath(ToFileSystemPath(repository.GetTempPath()) / ToFileSystemPath(CreateGuidString()));
  merge.SetMergeOptions(true, workFolder_);
  // The editor's work would be lost while the server is told it was used.
  if (!merge.MergeEditorDocument(GetIntParam4(), editorFile, document))
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, engine_detail::MergeFailureText(documentId, merge)));

  AllocateResMembers(kDocumentPdfAnswerItems);
  if (GetBoolParam2())
    SetPdfFilename(fetch1_.MakeDocumentPreviewToUser(documentId, GetIntParam4()));
  if (GetBoolParam3()) {
    // The EIs to report, in order: {EI, id reported}.
    std::vector<std::pair<int, int>> toReport;
    std::set<int> reported;
    for (const SDAdjustEi& row : pairs) {
      toReport.emplace_back(row.GetIntField1(), row.GetIntField0());
      reported.insert(row.GetIntField1());
    }
    for (int i = 0; i < GetParamCount5(); ++i) {
      const int eiId = GetListIntParam5(i);
      if (reported.insert(eiId).second)
        toReport.emplace_back(eiId, eiId);
    }
    if (toReport.empty())
      return;
    const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
    // An empty list would tell the server nothing overflows.
    if (!manager)
      engine_detail::ThrowPageCommandError("Content manager not available");
    for (const auto& [eiId, reportedId] : toReport)
      ReportOverflow(*manager, documentId, eiId, reportedId);
  }
}

void SCMakeDocumentPdfEng::ReportOverflow(IZelEIContentManager& manager, int documentId, int eiId, int reportedId)
{
  std::vector<IZelEIContentManager::overflow> entries;
  manager.GetBoxOverflowInfo(documentId, eiId, entries);
  for (const IZelEIContentManager::overflow& entry : entries) {
    SDBoxOverflowInfo row = engine_detail::OverflowRow(reportedId, entry);
    AddBoxOverflow(row);
  }
}

void SCMakeDocumentPdfEng::Finish(int documentId)
{
  fetch1_.CloseDocument(documentId, true);
  if (workFolder_.empty())
    return;
  // Our own folder: remove_all does not follow links out of it.
  std::error_code ignored;
  std::filesystem::remove_all(ToFileSystemPath(workFolder_), ignored);
}
