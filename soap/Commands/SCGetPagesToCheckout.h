#pragma once
// Command 133: asks which pages to check out for selected items.

#include "soap/Commands/SDObject.h"
#include "soap/Commands/SDPagesToCheckout.h"
#include "soap/Commands/SoapCommand.h"

/**
    Asks which pages to check out for selected items (SDObject rows in slot 0). Answer: data slot 0,
    a list of SDPagesToCheckout rows whose field 0 is a page id.
*/
class SCGetPagesToCheckout : public SoapCommand
{
 public:
  explicit SCGetPagesToCheckout(vys__CRequest* request = nullptr);

  /// Appends the record's completed row to the list in slot 0; nothing when the record has no
  /// row. Throws VySoapException 36 (ERR_ERROR_INTERNO) when that list cannot be obtained: a
  /// wrapped request without parameters.
  void AddObject(SDObject& object);
  bool GetPagesToCheckout(int index, SDPagesToCheckout& record) const
  {
    return GetResultRow(0, index, record);
  }
};
