#pragma once
// Command 136: checks document-styles documents out.

#include "soap/Commands/SDDocStyle.h"
#include "soap/Commands/SoapCommand.h"

/**
    Checks document-styles documents out (their ids in slot 0). Answer: data slot 0, a list of
    SDDocStyle rows whose field 2 names the attached styles file.
*/
class SCCheckoutDocStyles : public SoapCommand
{
 public:
  explicit SCCheckoutDocStyles(vys__CRequest* request = nullptr);

  void AddIntParam0(int docStylesId) { AddIntParam(0, docStylesId); }
  bool GetDocStyle(int index, SDDocStyle& record) const { return GetResultRow(0, index, record); }
};
