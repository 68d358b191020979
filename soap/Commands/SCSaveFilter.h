#pragma once
// Command 192: saves an object filter.

#include "soap/Commands/SDFilter.h"
#include "soap/Commands/SoapCommand.h"

/**
    Saves an object filter: slot 0 is a list holding the filter's SDFilter row. Answer: data slot 0,
    a list of SDFilter rows.
*/
class SCSaveFilter : public SoapCommand
{
 public:
  explicit SCSaveFilter(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDFilter& record) { AddRecordParam(0, record); }
  bool GetFilter(int index, SDFilter& record) const { return GetResultRow(0, index, record); }
};
