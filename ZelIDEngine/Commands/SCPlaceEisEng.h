#pragma once
// Command 272 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCPlaceEis.h"

/**
    Places editorial items into the frames of a page document.
    The received request is read through SCPlaceEis; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 272 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCPlaceEisEng final : public SCPlaceEis, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCPlaceEisEng(vys__CRequest* request);

  void Execute() override;
};
