#pragma once
// Command 272: the engine's editorial-item placement command, received from the server.

#include "soap/Commands/SDAdjustEi.h"
#include "soap/Commands/SoapCommand.h"

/**
    Brings placed editorial items up to date in their documents. The server sends it to the engine,
    which wraps the received request: slot 0 one SDAdjustEi row per editorial item. No answer
    data.
*/
class SCPlaceEis : public SoapCommand
{
 public:
  explicit SCPlaceEis(vys__CRequest* request = nullptr);

  void AddAdjustEi(SDAdjustEi& record) { AddRecordParam(0, record); }
  int GetAdjustEiCount() const { return GetParamCount(0); }
  bool GetAdjustEi(int index, SDAdjustEi& record) const { return GetParamRow(0, index, record); }
};
