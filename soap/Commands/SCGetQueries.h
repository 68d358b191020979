#pragma once
// Command 6: lists the queries a user may run for given item kinds.

#include "soap/Commands/SDQuery.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the queries a user may run for given item kinds: slot 0 the user id, slot 1 always false,
    slot 2 the item kinds. Slot 3 is never set. Answer: data slot 0, a list of SDQuery rows.
*/
class SCGetQueries : public SoapCommand
{
 public:
  explicit SCGetQueries(vys__CRequest* request = nullptr);

  void SetIntParam0(int userId) { SetIntParam(0, userId); }
  void SetBoolParam1(bool value) { SetBoolParam(1, value); }
  void AddIntParam2(int kind) { AddIntParam(2, kind); }
  bool GetQuery(int index, SDQuery& record) const { return GetResultRow(0, index, record); }
};
