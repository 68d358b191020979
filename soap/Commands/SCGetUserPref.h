#pragma once
// Command 95: reads user preferences.

#include <string>

#include "soap/Commands/SDUserPref.h"
#include "soap/Commands/SOAuxData.h"
#include "soap/Commands/SoapCommand.h"

/**
    Reads user preferences: slot 1 a list with one SDUserPref row naming the preference; slot 0 is
    never set. Answer: data slot 0, a list of SOAuxData preference rows.
*/
class SCGetUserPref : public SoapCommand
{
 public:
  explicit SCGetUserPref(vys__CRequest* request = nullptr);

  void AddRecordParam1(SDUserPref& record) { AddRecordParam(1, record); }
  /// Copies the first answer row whose fields 0, 9, 10 and 11 equal fields 0, 1, 2 and 3 of the
  /// request into `preference`; false when none matches or there is no answer.
  bool FindPref(const SDUserPref& request, SOAuxData& preference) const;
  /// The text value (field 6) of the matching row; empty when none matches or the value is not
  /// text.
  std::wstring GetPrefValue(const SDUserPref& request) const;
};
