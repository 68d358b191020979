#pragma once
// Command 31: lists the departments.

#include "soap/Commands/SODepartment.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the departments. Answer: one SODepartment row per entry in the response data itself (count
    GetFlatCount).
*/
class SCGetDepartments : public SoapCommand
{
 public:
  explicit SCGetDepartments(vys__CRequest* request = nullptr);

  bool GetDepartment(int index, SODepartment& record) const { return GetFlatRow(index, record); }
};
