#pragma once
// Command 293 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCApplyPasteDocBoxes.h"

/**
    Pastes frames of a source document into a page document.
    The received request is read through SCApplyPasteDocBoxes; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 293 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCApplyPasteDocBoxesEng final : public SCApplyPasteDocBoxes, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCApplyPasteDocBoxesEng(vys__CRequest* request);

  void Execute() override;
};
