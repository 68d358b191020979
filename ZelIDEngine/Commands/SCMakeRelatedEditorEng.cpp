/*
 * Makes the editor document between a fetch and a give-back of the page document. The outcome
 * leaves the try block in two locals, a flag and a failure text, so that the error is raised only
 * once the page document has been returned.
 */
#include "ZelIDEngine/Commands/SCMakeRelatedEditorEng.h"

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <string>

#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"

SCMakeRelatedEditorEng::SCMakeRelatedEditorEng(vys__CRequest* request)
  : SCMakeRelatedEditor(request), SoapCommandEng(static_cast<SCMakeRelatedEditor&>(*this)) {}

void SCMakeRelatedEditorEng::Execute()
{
  const int documentId = GetIntParam0();
  fetch1_.AddDocumentId(documentId);
  fetch1_.GetDocuments(true, true, true, true);
  KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
  // The lookup by id and page type is the test of the fetch. The give-back has to precede the
  // throw, which leaves the method at once.
  if (!document.IsValid()) {
    GiveBackFetchedDocuments();
    engine_detail::ThrowPageCommandError("Document not found");
  }

  bool created = false;
  std::wstring failure;
  try {
    ZelContentManagerUtil util(document, 0);
    created = util.CreateEditorDocument();
    failure = util.GetCreateFailure();
  } catch (...) {
    GiveBackFetchedDocuments();
    throw;
  }
  // The page document is never checked in: the editor document is all this command makes.
  fetch1_.UndoAllDocuments();
  // With id 57 and the failure text "timeout" the message ends in "Id: 57: timeout"; with an empty
  // text it stops after the id.
  if (!created)
    ThrowSoapException(VySoapException(
        ERR_ERROR_INTERNO, fmt::format(L"Error creating related editor document Id: {:d}{}", documentId,
                                       failure.empty() ? std::wstring() : L": " + failure)));
}
