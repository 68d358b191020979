#pragma once
// Command 202 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCCreateDocPages.h"

/**
    Creates page documents from their template documents and gives their pages the server's page rows.
    The received request is read through SCCreateDocPages; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 202 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCCreateDocPagesEng final : public SCCreateDocPages, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCCreateDocPagesEng(vys__CRequest* request);

  void Execute() override;
};
