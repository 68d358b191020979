/*
 * Applies the received rows in two passes over open pages, which engine mode fetches first. The
 * first pass brings in template items, tags and order values and then sorts the documents
 * concerned; the second places adverts. Both note changed documents by id: interactive mode checks
 * in just those, engine mode whatever the first fetcher holds.
 */
#include "ZelIDEngine/Commands/SCApplyDocPagesEng.h"

#include <map>
#include <set>
#include <vector>

#include "InDesignModel/Core/ZelTagNotifyLocker.h"
#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "session/ZelClientConfig.h"
#include "soapH.h"

namespace {

using engine_detail::ThrowPageCommandError;

// The open page carrying the row's page id, and its document; throws "Page not found".
KelPage FindRowPage(const SDApplyDocPage& row, KelDocument& document)
{
  KelPage page;
  KelDocument::FindOpenPageById(page, row.GetIntField0(), kPageDocumentType, document);
  if (!page.IsValid())
    ThrowPageCommandError("Page not found");
  return page;
}

} // namespace

// The bases are built in the order the class lists them, so the SCApplyDocPages part already
// exists when SoapCommandEng receives it.
SCApplyDocPagesEng::SCApplyDocPagesEng(vys__CRequest* request)
  : SCApplyDocPages(request), SoapCommandEng(static_cast<SCApplyDocPages&>(*this)) {}

void SCApplyDocPagesEng::Execute()
{
  const ZelTagNotifyLocker tagNotifications;
  const ZelDBObserverLocker databaseObserver;

  const std::vector<SDApplyDocPage> rows = engine_detail::ReadPageRows(
      GetApplyDocPageCount(), [this](int i, SDApplyDocPage& row) { return GetApplyDocPage(i, row); });
  JoinRequestTransaction(fetch1_);
  for (int i = 0; i < GetParamCount1(); ++i)
    fetch1_.AddForwardedId(GetListIntParam1(i));
  const bool engineMode = ZelClientConfig::GetInstance().GetEngineMode();
  if (engineMode) {
    for (const SDApplyDocPage& row : rows)
      fetch1_.AddPageId(row.GetIntField0());
    fetch1_.GetDocuments(true, true, false, false);
  }

  // Documents by server id: those whose page order changed, those to check in.
  std::map<int, KelDocument> toSort;
  std::set<int> toPut;
  bool anyTemplate = false;
  for (const SDApplyDocPage& row : rows) {
    if (!row.GetBoolField5() || row.GetIntField1() == 0)
      continue;
    fetch2_.AddDocumentId(row.GetIntField1());
    anyTemplate = true;
  }
  if (anyTemplate) {
    JoinRequestTransaction(fetch2_);
    fetch2_.GetDocuments(false, false, false, false);
    const engine_detail::PageOrderRule rule(rows, GetIntParam2(), GetIntParam3(), true);
    for (const SDApplyDocPage& row : rows) {
      if (!row.GetBoolField5())
        continue;
      KelDocument document;
      KelPage page = FindRowPage(row, document);
      if (row.GetIntField1() != 0) {
        KelPage templatePage;
        fetch2_.GetPage(row.GetIntField1(), row.GetIntField2(), templatePage);
        if (!templatePage.IsValid())
          ThrowPageCommandError("Template page not found");
        // Items first, tags second: the replacements then work on the page as the template left
        // it.
        page.ReplaceTemplateItems(templatePage);
        page.ReplaceTags(row);
        page.SetTransientFlag1(true);
      }
      if (row.GetIntField2() != 0) {
        engine_detail::GivePageRow(page, row, rule);
        // One entry per document: rows for pages of documents 7, 7 and 9 lead to two sorts, not
        // three.
        toSort.insert_or_assign(document.GetDocumentId(), document);
      }
      toPut.insert(document.GetDocumentId());
    }
    // Sorting waits until the rows have given their order values; earlier, new values would be
    // compared with old ones.
    for (auto& [documentId, document] : toSort)
      document.SortPages();
  }

  // A separate pass, so that no template step runs on a page after its adverts were placed.
  for (const SDApplyDocPage& row : rows) {
    if (!row.GetBoolField6())
      continue;
    KelDocument document;
    KelPage page = FindRowPage(row, document);
    page.PlaceAds(row);
    page.SetTransientFlag3(true);
    toPut.insert(document.GetDocumentId());
  }

  if (engineMode) {
    fetch1_.PutAllDocuments();
  } else {
    for (const int documentId : toPut) {
      // Ids come in ascending order, so a document missing here stops the command after those with
      // lower ids were handed over for check-in.
      KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
      if (!document.IsValid())
        ThrowPageCommandError("Document not found");
      fetch1_.PutDocument(document, true, true);
    }
  }
  fetch2_.CloseAllDocuments(true);
}
