#pragma once
// Command 159: lists the libraries matching a condition.

#include "soap/Commands/SDFilterParameter.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the libraries matching a condition (one SDFilterParameter row per condition in slot 0).
    Answer: data slot 0, a list of server objects (GetResultObject).
*/
class SCGetLibraries : public SoapCommand
{
 public:
  explicit SCGetLibraries(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDFilterParameter& record) { AddRecordParam(0, record); }
};
