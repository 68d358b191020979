#include "ZelIDEngine/Commands/SCMergeRelatedInDesignDocEng.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "ZelIDEngine/Commands/detail/MergeFailure.h"
#include "ZelIDEngine/Commands/detail/OverflowRow.h"
#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "common/SCErrorTypes.h"
#include "common/VyFileUtils.h"
#include "common/VySoapException.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelMergeDoc.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/detail/SessionWorkspace.h"
#include "soapH.h"

SCMergeRelatedInDesignDocEng::SCMergeRelatedInDesignDocEng(vys__CRequest* request)
  : SCMergeRelatedInDesignDoc(request), SoapCommandEng(static_cast<SCMergeRelatedInDesignDoc&>(*this)) {}

void SCMergeRelatedInDesignDocEng::Execute()
{
  const int documentId = GetIntParam1();
  const int editorDocumentId = GetIntParam4();
  JoinRequestTransaction(fetch1_);
  fetch1_.SetPutFlag(true);
  fetch1_.AddDocumentId(documentId);
  fetch1_.SetUserId(editorDocumentId);
  fetch1_.GetDocuments(false, false, true, false);
  KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
  if (!document.IsValid()) {
    GiveBackFetchedDocuments();
    engine_detail::ThrowPageCommandError("Document not found");
  }
  // From here the page document is checked out to this command. Every failure up to and with its
  // check-in gives it back here, in both modes: interactive mode's tidy-up keeps fetched documents,
  // and a check-out or an open copy left behind locks the document's items for every later command.
  try {
    MergeAndReport(document, documentId);
    fetch1_.PutDocument(document, !ZelClientConfig::GetInstance().GetEngineMode(), false);
  } catch (...) {
    GiveBackFetchedDocuments();
    throw;
  }
}

void SCMergeRelatedInDesignDocEng::MergeAndReport(KelDocument& document, int documentId)
{
  const int editorDocumentId = GetIntParam4();
  // The name comes from the peer and names a file in Temp: one plain component only.
  const std::wstring editorFileName = GetStringParam3();
  if (editorFileName.empty() || !IsPlainFileName(editorFileName))
    engine_detail::ThrowPageCommandError("Invalid editor document");

  AllocateResMembers(2);
  ZelMergeDoc merge;
  // Formula frames and picture cells have neither a server picture nor an embedded one: without
  // the archived previews the merge would empty them.
  merge.PlaceArchivedPreviews();
  if (!merge.MergeEditorDocument(editorDocumentId, editorFileName, document))
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, engine_detail::MergeFailureText(documentId, merge)));

  if (GetBoolParam5())
    SetPdfFilename(fetch1_.MakeDocumentPreviewToUser(documentId, 0));

  const bool report = GetBoolParam6();
  const bool refuse = GetBoolParam8();
  if (report || refuse) {
    const int tolerance = ZelLoginData::GetInstance().GetOverflowTolerance();
    const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
    if (!manager)
      engine_detail::ThrowPageCommandError("Content manager not available");
    for (int i = 0; i < GetParamCount7(); ++i) {
      const int eiId = GetListIntParam7(i);
      std::vector<IZelEIContentManager::overflow> entries;
      manager->GetBoxOverflowInfo(documentId, eiId, entries);
      for (const IZelEIContentManager::overflow& entry : entries) {
        if (refuse && entry.overflowLength > tolerance)
          engine_detail::ThrowPageCommandError("Overflow texts");
        if (report) {
          SDBoxOverflowInfo row = engine_detail::OverflowRow(eiId, entry);
          AddBoxOverflow(row);
        }
      }
    }
  }
}
