#pragma once
// Command 173: lists the templates matching a condition.

#include "soap/Commands/SDFilterParameter.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the templates matching a condition (one SDFilterParameter row per condition in slot 0).
    Answer: data slot 0, a list of server objects (GetResultObject).
*/
class SCGetTemplates : public SoapCommand
{
 public:
  explicit SCGetTemplates(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDFilterParameter& record) { AddRecordParam(0, record); }
};
