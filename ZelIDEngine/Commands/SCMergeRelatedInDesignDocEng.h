#pragma once
// Command 285 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMergeRelatedInDesignDoc.h"

/**
    Merges a related editor document back into its page document.
    The received request is read through SCMergeRelatedInDesignDoc; the response is written through it.

    `Execute` fetches the page document in the request's transaction, merges the downloaded
    editor file into it, makes the document PDF (item 0) and the overflow report (item 1) when
    asked, and checks the document in without the editor file. Failures are VySoapException (36):
    "Document not found", "Invalid editor document" (an empty name or one that is not a plain file
    name), "Error merging document Id: {id}", "Overflow texts" (an entry above the login's
    tolerance while refusing); nothing is checked in after any of them, and after each failure
    that follows the fetch the fetch is given back by the command itself, in both modes, the
    command's own error still being the one thrown.
*/
class SCMergeRelatedInDesignDocEng final : public SCMergeRelatedInDesignDoc, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMergeRelatedInDesignDocEng(vys__CRequest* request);

  void Execute() override;

private:
  /// The work between the fetch and the check-in: the editor name check, the merge, the PDF and
  /// the overflow report; throws the command's failures.
  void MergeAndReport(KelDocument& document, int documentId);
};
