#include "ZelIDEngine/Commands/SCApplyPasteDocBoxesEng.h"

#include <vector>

#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"

SCApplyPasteDocBoxesEng::SCApplyPasteDocBoxesEng(vys__CRequest* request)
  : SCApplyPasteDocBoxes(request), SoapCommandEng(static_cast<SCApplyPasteDocBoxes&>(*this)) {}

void SCApplyPasteDocBoxesEng::Execute()
{
  const int sourceId = GetIntParam0();
  fetch2_.AddDocumentId(sourceId);
  fetch2_.GetDocuments(false, false, false, false);
  std::vector<KelPage> sourcePages;
  const KelDocument source = KelDocument::FindOpenDocument(sourceId, kPageDocumentType);
  if (source.IsValid())
    source.GetPages(sourcePages);

  if (static_cast<int>(sourcePages.size()) != GetParamCount3() || GetParamCount2() <= 0)
    engine_detail::ThrowPageCommandError("Invalid data");

  for (int i = 0; i < GetParamCount2(); ++i)
    fetch1_.AddPageId(GetListIntParam2(i));
  fetch1_.GetDocuments(true, true, true, true);
  // The target documents are checked out to this command: a failed paste gives them back here, in
  // both modes (interactive mode's tidy-up keeps fetched documents), and its own error is thrown on.
  try {
    KelDocument target = KelDocument::FindOpenDocument(GetIntParam1(), kPageDocumentType);
    if (target.IsValid())
      target.PasteBoxes(sourcePages, GetListIntParam2(0));
  } catch (...) {
    GiveBackFetchedDocuments();
    throw;
  }

  fetch1_.PutAllDocuments();
  fetch2_.CloseDocument(sourceId, true);
}
