#pragma once
// Command 268: runs a query given by its definition lines.

#include <memory>

#include "soap/Commands/SDQueryDefLine.h"
#include "soap/Commands/SOBase.h"
#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the SDQueryDefLine rows of the query's definition. Answer: data slot 2 a list of rows
    read as server objects.
*/
class SCExecuteDynamicQuery : public SoapCommand
{
 public:
  explicit SCExecuteDynamicQuery(vys__CRequest* request = nullptr);

  void AddQueryDefLine(SDQueryDefLine& record) { AddRecordParam(0, record); }
  int GetResultCount2() const { return GetResultCount(2); }
  /// Row `index` of the list in data slot 2 as a new server object wrapping the answer's row;
  /// null when there is none.
  std::unique_ptr<SOBase> GetResultObject2(int index) const { return CreateResultObject(2, index); }
};
