#pragma once
// Command 236 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMakeDocumentPDF.h"

/**
    Makes the PDF of a page document and reports the editorial items whose text overflows.
    The received request is read through SCMakeDocumentPDF; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 236 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCMakeDocumentPdfEng final : public SCMakeDocumentPDF, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMakeDocumentPdfEng(vys__CRequest* request);

  void Execute() override;
};
