#pragma once
// Command 154: fetches the definition of one query.

#include <string>

#include "soap/Commands/SDDirectQueryParameter.h"
#include "soap/Commands/SDQueryDefLine.h"
#include "soap/Commands/SoapCommand.h"

/**
    Fetches the definition of one query. Answer: data slot 0 the query's type (1 a direct query);
    data slot 1 the list of SDQueryDefLine rows; data slot 2 the list of SDDirectQueryParameter
    rows; data slots 3 and 4 two ints a direct query keeps; data slot 5 a text kept with the
    definition.
*/
class SCGetQueryDef : public SoapCommand
{
 public:
  explicit SCGetQueryDef(vys__CRequest* request = nullptr);

  void SetIntParam0(int queryId) { SetIntParam(0, queryId); }
  int GetDefLineCount() const { return GetResultCount(1); }
  bool GetDefLine(int index, SDQueryDefLine& record) const
  {
    return GetResultRow(1, index, record);
  }
  int GetResultCount2() const { return GetResultCount(2); }
  bool GetParameter(int index, SDDirectQueryParameter& record) const
  {
    return GetResultRow(2, index, record);
  }
  int GetResultInt3() const { return GetResultInt(3); }
  int GetResultInt4() const { return GetResultInt(4); }
  std::wstring GetResultString5() const { return GetResultString(5); }
};
