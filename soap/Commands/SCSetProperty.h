#pragma once
// Command 171: sets one property of one or more objects.

#include <string>

#include "soap/Commands/SDPropAuxData.h"
#include "soap/Commands/SoapCommand.h"

/**
    Sets one property of one or more objects: slot 0 the item kind, slot 1 the item ids, slot 2 the
    property key, slot 3 the new value in the kind the property needs.
*/
class SCSetProperty : public SoapCommand
{
 public:
  explicit SCSetProperty(vys__CRequest* request = nullptr);

  void SetIntParam0(int kind) { SetIntParam(0, kind); }
  void AddIntParam1(int itemId) { AddIntParam(1, itemId); }
  /// The property key in slot 2, for example "Page.Folio".
  void SetPropertyKey(const std::string& key) { SetCStringParam(2, key); }
  void SetIntParam3(int value) { SetIntParam(3, value); }
  void SetDoubleParam3(double value) { SetDoubleParam(3, value); }
  void SetDateParam3(const std::string& date) { SetDateParam(3, date); }
  void SetStringParam3(const std::wstring& value) { SetStringParam(3, value); }
  void SetRecordParam3(SDPropAuxData& record) { SetRecordParam(3, record); }
};
