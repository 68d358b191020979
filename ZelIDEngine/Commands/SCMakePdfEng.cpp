#include "ZelIDEngine/Commands/SCMakePdfEng.h"

#include <map>

#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "soapH.h"

SCMakePdfEng::SCMakePdfEng(vys__CRequest* request)
  : SCMakePDF(request), SoapCommandEng(static_cast<SCMakePDF&>(*this)) {}

void SCMakePdfEng::Execute()
{
  JoinRequestTransaction(fetch1_);
  for (int i = 0; i < GetPagePresetInfoCount(); ++i) {
    SDPagePresetInfo row;
    if (!GetPagePresetInfo(i, row))
      continue;
    // Field 0 the page, field 1 its output ids, field 2 the page's value.
    const int pageId = row.GetIntField0();
    const int pageValue = row.GetIntField2();
    fetch1_.AddPageId(pageId);
    // A row without output ids records no value.
    if (pageValue != 0 && row.GetPageIdCount() > 0)
      fetch1_.SetPageValue(pageId, pageValue);
    for (int k = 0; k < row.GetPageIdCount(); ++k)
      fetch1_.AddPresetFilterId(row.GetPageId(k));
  }
  fetch1_.GetDocuments(true, true, true, false);

  // The check-in closes and forgets each document: put back from a copy of the list.
  const std::map<int, KelDocument> documents = fetch1_.GetOpenDocuments();
  for (const auto& [documentId, open] : documents) {
    KelDocument document = open;
    if (document.IsValid() && document.GetDocType() == kPageDocumentType)
      fetch1_.PutDocument(document, false, true);
  }
}
