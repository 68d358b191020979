/*
 * Builds command 171, whose slot 3 takes a different kind of value depending on the property's
 * type; SetValue reads one member of Value and ignores the others.
 */
#include "soap/Commands/SCSetProperty.h"

SCSetProperty::SCSetProperty(vys__CRequest* request) : SoapCommand(171, request, 4) {}

void SCSetProperty::SetValue(int propertyType, const Value& value)
{
  switch (propertyType) {
  case 2:
  case 7:
  case 8:
    SetIntParam(3, value.integer);
    return;
  case 3:
    SetDoubleParam(3, value.decimal);
    return;
  case 4:
    SetDateParam(3, value.date);
    return;
  case 5:
    SetIntParam(3, value.flag ? 1 : 0);
    return;
  // A new numeric type needs its own case above, because without one its text member is sent and
  // its number is ignored.
  default:
    SetStringParam(3, value.text);
    return;
  }
}

void SCSetProperty::SetAuxDataValue(int auxDataId, const xsd__anyType* typedValue)
{
  SDPropAuxData record;
  record.SetIntField0(auxDataId);
  record.SetItemField1(typedValue);
  SetRecordParam(3, record);
}
