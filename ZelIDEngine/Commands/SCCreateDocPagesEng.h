#pragma once
// Command 202 as the engine runs it.

#include <string>
#include <vector>

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "host/base/UIDRef.h"
#include "soap/Commands/SCCreateDocPages.h"

class KelDocument;
class KelPage;

namespace engine_detail {
struct PageOrderRule;
}

/**
    Creates a page document from its template documents, or adds pages to an existing one, and
    gives the pages the server's page rows (page id, order value, tag replacements, adverts). The
    received request is read through SCCreateDocPages; the response carries no data.

    The second fetcher gets the template documents; the first gets the existing target document
    and joins the request's transaction only for the import and the check-in. A new document is a
    copy of the first row's template made in the login's "Temp" folder under "newdoc-{n}.indd" (n a
    process-wide counter from 1 that skips names in use); it is registered with the server, and the
    copy in "Temp" is deleted once the registration saved it into the repository.

    `Cleanup` also closes a new document that was not registered (or not checked in) and deletes its
    copy in "Temp" with the annotation side file beside it. Main thread only.
*/
class SCCreateDocPagesEng final : public SCCreateDocPages, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCCreateDocPagesEng(vys__CRequest* request);

  /// Failures are VySoapException (36) with "Invalid data", "Invalid document", "Creating new doc",
  /// "template page not found" or "copying page template", or those of the fetchers and the host
  /// document layer.
  void Execute() override;
  void Cleanup() override;

private:
  /// The target of parameter 0, fetched when it is not open; invalid when it cannot be found.
  KelDocument FindTargetDocument();
  /// Copies the first row's template into "Temp", opens it and gives its pages to the leading rows;
  /// invalid when the template is not open. `placed` marks the rows given a page.
  KelDocument CreateNewDocument(const std::vector<SDApplyDocPage>& rows, const engine_detail::PageOrderRule& rule,
                                std::vector<bool>& placed);
  /// Copies template pages into the target for the rows not placed yet.
  static void CopyTemplatePages(KelDocument& target, const std::vector<SDApplyDocPage>& rows,
                                const engine_detail::PageOrderRule& rule, std::vector<bool>& placed);
  /// Deletes the file at newDocPath_ and its annotation side file and forgets the path.
  void DeleteNewDocumentFile();

  /// The new document while it is not yet registered; null otherwise.
  hs::UIDRef newDocRef_;
  /// The new document's file in "Temp"; empty when there is none.
  std::wstring newDocPath_;
};
