#pragma once
// Command 96: writes user preferences.

#include <string>

#include "soap/Commands/SOAuxData.h"
#include "soap/Commands/SoapCommand.h"

/**
    Writes user preferences: slot 0 a list of SOAuxData rows, one per preference. A preference row
    carries the id in field 0, the value in field 6, two qualifying ints in fields 9 and 10 and the
    key text in field 11. No data is read.
*/
class SCSetUserPref : public SoapCommand
{
 public:
  explicit SCSetUserPref(vys__CRequest* request = nullptr);

  void AddDoublePref(int id, int field9, int field10, double value);
  void AddIntPref(int id, int field9, int field10, int value);
  void AddTextPref(int id, const std::wstring& key, const std::wstring& value);
  /// Fills the row's empty fields and appends a heap copy of it to the list in slot 0.
  void AddPref(SOAuxData& preference);
};
