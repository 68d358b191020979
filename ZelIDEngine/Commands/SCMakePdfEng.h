#pragma once
// Command 101 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMakePDF.h"

/**
    Makes the page PDFs the server asks for: gets the listed pages' documents in the request's
    transaction and checks each page document back in with its previews, so that the check-in
    makes and attaches the PDFs of the presets its page synchronisation names. Rows give the page
    id, the output ids (when any row gives some, only the PDFs of those presets are made) and a
    per-page value the check-in sends with the page. No response data.
    The received request is read through SCMakePDF.
*/
class SCMakePdfEng final : public SCMakePDF, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMakePdfEng(vys__CRequest* request);

  void Execute() override;
};
