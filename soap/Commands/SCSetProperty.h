#pragma once
// Command 171: sets one property of one or more objects.

#include <string>

#include "soap/Commands/SDPropAuxData.h"
#include "soap/Commands/SoapCommand.h"

/**
    Sets one property of one or more objects: slot 0 the item kind, slot 1 the item ids, slot 2 the
    property key, slot 3 the new value in the kind the property needs. SetValue and SetAuxDataValue
    choose that kind from the property's type; the numbered setters store what they are given.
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

  /// A property's new value in each form a property holds; its type picks the one sent.
  struct Value
  {
    std::wstring text;    ///< types 1, 6, 10 and every type outside 2 to 8
    std::string date;     ///< type 4
    int integer = 0;      ///< types 2, 7 and 8
    double decimal = 0.0; ///< type 3
    bool flag = false;    ///< type 5
  };
  /// Slot 3 by the property's type: 3 a double; 4 a date holding the narrow text; 5 an int, 1 or
  /// 0 (never a bool); 2, 7 and 8 an int; every other type wide text.
  void SetValue(int propertyType, const Value& value);
  /// Slot 3 for an auxiliary-data property: an SDPropAuxData row holding the definition id and a
  /// copy of the typed value (vys:empty when null).
  void SetAuxDataValue(int auxDataId, const xsd__anyType* typedValue);
};
