#pragma once
// Command 221: lists the editorial items matching a condition.

#include "soap/Commands/SDFilterParameter.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the editorial items matching a condition (one SDFilterParameter row per condition in slot
    0).
    Answer: data slot 0, a list of server objects (GetResultObject).
*/
class SCGetEIs : public SoapCommand
{
 public:
  explicit SCGetEIs(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDFilterParameter& record) { AddRecordParam(0, record); }
};
