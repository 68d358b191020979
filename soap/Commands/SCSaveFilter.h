#pragma once
// Command 192: saves an object filter.

#include "soap/Commands/SDFilter.h"
#include "soap/Commands/SoapCommand.h"

/**
    Saves an object filter (one SDFilter row in slot 0). Answer: data slot 0, a list of SDFilter
    rows.
*/
class SCSaveFilter : public SoapCommand
{
 public:
  explicit SCSaveFilter(vys__CRequest* request = nullptr);

  void SetRecordParam0(SDFilter& record) { SetRecordParam(0, record); }
  bool GetFilter(int index, SDFilter& record) const { return GetResultRow(0, index, record); }
};
