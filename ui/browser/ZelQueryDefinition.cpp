/*
 * Copies one row of the server's query list into members at construction, so the object no longer
 * needs the row afterwards.
 */
#include "ui/browser/ZelQueryDefinition.h"

#include "soap/Commands/SDQuery.h"

ZelQueryDefinition::ZelQueryDefinition() = default;

ZelQueryDefinition::ZelQueryDefinition(const SDQuery& row)
    : id_(row.GetIntField0()),
      name_(row.GetStringField1()),
      value2_(row.GetIntField2()),
      value3_(row.GetIntField3()),
      value4_(row.GetIntField4()),
      flag7_(row.GetBoolField7()),
      flag8_(row.GetBoolField8())
{
}

ZelQueryDefinition::~ZelQueryDefinition() = default;
