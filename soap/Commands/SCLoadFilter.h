#pragma once
// Command 191: loads a user's saved object filters.

#include "soap/Commands/SDFilter.h"
#include "soap/Commands/SoapCommand.h"

/**
    Loads a user's saved object filters: slot 0 the user id, slot 1 a value of the filter
    component's owner, slot 2 always false. Answer: data slot 0, a list of SDFilter rows.
*/
class SCLoadFilter : public SoapCommand
{
 public:
  explicit SCLoadFilter(vys__CRequest* request = nullptr);

  void SetIntParam0(int userId) { SetIntParam(0, userId); }
  void SetIntParam1(int value) { SetIntParam(1, value); }
  void SetBoolParam2(bool flag) { SetBoolParam(2, flag); }
  bool GetFilter(int index, SDFilter& record) const { return GetResultRow(0, index, record); }
};
