/*
 * Maps a request's command code to its engine class and holds the document handling the commands
 * share. Create builds the object, and the base constructor attaches a response before Execute can
 * write one. Afterwards the first fetcher's documents are undone and the second's closed; Cleanup
 * has to follow both, because a reset fetcher no longer knows which documents to return.
 */
#include "ZelIDEngine/Commands/SoapCommandEng.h"

#include "ZelIDEngine/Commands/SCApplyDocPagesEng.h"
#include "ZelIDEngine/Commands/SCApplyPasteDocBoxesEng.h"
#include "ZelIDEngine/Commands/SCCreateDocPagesEng.h"
#include "ZelIDEngine/Commands/SCMakeDocumentPdfEng.h"
#include "ZelIDEngine/Commands/SCMakePdfEng.h"
#include "ZelIDEngine/Commands/SCMakeRelatedEditorEng.h"
#include "ZelIDEngine/Commands/SCMergeRelatedInDesignDocEng.h"
#include "ZelIDEngine/Commands/SCPlaceEisEng.h"
#include "ZelIDEngine/detail/EngineReply.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"

SoapCommandEng::SoapCommandEng(SoapCommand& command) : command_(&command)
{
  // The request is dereferenced here, so it must not be null; Create turns a null one away before
  // any constructor runs.
  command.SetResponse(soap_new_vys__CResponseData(command.GetRequest()->soap));
}

SoapCommandEng::~SoapCommandEng() = default;

// Call it before GetDocuments, so that the fetch already carries the transaction.
void SoapCommandEng::JoinRequestTransaction(ZelDocFromServer& fetcher) const
{
  const vys__CRequest* request = command_->GetRequest();
  fetcher.SetTransactionId(request->mTransactionId);
  fetcher.SetNonOwnedTransaction(request->mNonOwnedTransaction);
}

std::unique_ptr<SoapCommandEng> SoapCommandEng::Create(vys__CRequest* request)
{
  if (request == nullptr)
    return nullptr;
  // Each new command class needs its case here; a code without one yields null, which the caller
  // has to test for.
  switch (request->mCommandType) {
  case 101:
    return std::make_unique<SCMakePdfEng>(request);
  case 202:
    return std::make_unique<SCCreateDocPagesEng>(request);
  case 208:
    return std::make_unique<SCApplyDocPagesEng>(request);
  case 236:
    return std::make_unique<SCMakeDocumentPdfEng>(request);
  case 272:
    return std::make_unique<SCPlaceEisEng>(request);
  case 282:
    return std::make_unique<SCMakeRelatedEditorEng>(request);
  case 285:
    return std::make_unique<SCMergeRelatedInDesignDocEng>(request);
  case 293:
    return std::make_unique<SCApplyPasteDocBoxesEng>(request);
  default:
    return nullptr;
  }
}

void SoapCommandEng::Cleanup()
{
  fetch1_.Reset();
  fetch2_.Reset();
}

void SoapCommandEng::CloseFetchedDocuments()
{
  fetch2_.CloseAllDocuments(true);
}

void SoapCommandEng::UndoFetchedDocuments()
{
  fetch1_.UndoAllDocuments();
}

void SoapCommandEng::GiveBackFetchedDocuments() noexcept
{
  // An exception leaving a noexcept function ends the process, hence the catch-all. The log call
  // is passed no exception, so it must stay inside the handler.
  try {
    fetch1_.UndoAllDocuments();
  } catch (...) {
    engine_detail::LogCurrentException("give-back of the fetched documents after a failed command");
  }
}
