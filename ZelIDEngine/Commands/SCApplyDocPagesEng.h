#pragma once
// Command 208 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCApplyDocPages.h"

/**
    Applies the server's page rows to pages that already exist: template frames from the rows'
    template documents, page order values, tag replacements and adverts. The received request is
    read through SCApplyDocPages; the response carries no data.

    Both fetchers join the request's transaction before they fetch. In engine mode the first fetcher
    gets the rows' pages and every document it holds is checked in and closed; in interactive mode
    the pages are looked for among the open documents and each changed document is checked in and
    kept open. The second fetcher gets the template documents and closes them, removing their
    folders. Main thread only.
*/
class SCApplyDocPagesEng final : public SCApplyDocPages, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCApplyDocPagesEng(vys__CRequest* request);

  /// Failures are VySoapException (36) with "Invalid data", "Page not found", "Template page not
  /// found" or "Document not found", or those of the fetchers and the host document layer.
  void Execute() override;
};
