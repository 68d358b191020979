#pragma once
// Command 272 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCPlaceEis.h"

/**
    Places editorial items into the frames of a page document.
    The received request is read through SCPlaceEis; the response is written through it.

    `Execute` fetches the page documents in which the rows' EIs are placed, brings each placed EI
    up to date from the row's EI content (rows whose EI is in no open page document are passed
    over) and checks every fetched document in. No response data. A failed update gives every
    fetched document back before its error is thrown on, in both modes.
*/
class SCPlaceEisEng final : public SCPlaceEis, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCPlaceEisEng(vys__CRequest* request);

  void Execute() override;
};
