#pragma once
// Command 236 as the engine runs it.

#include <string>

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMakeDocumentPDF.h"

class IZelEIContentManager;

/**
    Gets one page document, merges its related editor document into it and then, as the request
    asks, makes one PDF of the whole document (uploaded; its file name is answer item 0) and reports
    the overflowing text of its editorial items (answer item 1). The document is closed again
    without being checked in, and the merge's working folder removed, whatever happened after the
    fetch. It does not join the request's transaction.
    The received request is read through SCMakeDocumentPDF; the response is written through it.
*/
class SCMakeDocumentPdfEng final : public SCMakeDocumentPDF, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMakeDocumentPdfEng(vys__CRequest* request);

  void Execute() override;

  /// Closes the document through the first fetcher (its folder removed) and, when the working
  /// folder is set, deletes it with its contents.
  void Finish(int documentId);

private:
  /// The steps after the fetch; `Execute` finishes around them.
  void MergeAndReport(int documentId);
  /// Appends the overflow rows `manager` gives for EI `eiId` of the document, reported under
  /// `reportedId`.
  void ReportOverflow(IZelEIContentManager& manager, int documentId, int eiId, int reportedId);

  /// The merge's working folder in Temp; empty until set.
  std::wstring workFolder_;
};
