#pragma once
// Command 101 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMakePDF.h"

/**
    Makes the PDFs of the pages the request lists and writes them where the server asks.
    The received request is read through SCMakePDF; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 101 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCMakePdfEng final : public SCMakePDF, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMakePdfEng(vys__CRequest* request);

  void Execute() override;
};
