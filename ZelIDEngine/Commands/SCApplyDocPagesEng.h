#pragma once
// Command 208 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCApplyDocPages.h"

/**
    Applies the server's page rows to the pages of an existing page document.
    The received request is read through SCApplyDocPages; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 208 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCApplyDocPagesEng final : public SCApplyDocPages, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCApplyDocPagesEng(vys__CRequest* request);

  void Execute() override;
};
