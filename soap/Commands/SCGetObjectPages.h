#pragma once
// Command 30: lists the pages of an object.

#include "soap/Commands/SDObject.h"
#include "soap/Commands/SOPage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the pages of an object (a list with one SDObject row in slot 0). Answer: data slot 0, a
    list of page rows, read as SOPage server objects.
*/
class SCGetObjectPages : public SoapCommand
{
 public:
  explicit SCGetObjectPages(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDObject& record) { AddRecordParam(0, record); }
  bool GetPage(int index, SOPage& record) const { return GetResultRow(0, index, record); }
};
