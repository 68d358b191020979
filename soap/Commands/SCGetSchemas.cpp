/*
 * Sets up command 76 and reads the default schema id that comes beside the schema list.
 */
#include "soap/Commands/SCGetSchemas.h"

#include "soapH.h"

SCGetSchemas::SCGetSchemas(vys__CRequest* request) : SoapCommand(76, request, 2) {}

int SCGetSchemas::GetDefaultSchemaId() const
{
  const vys__array* data = GetData();
  const xsd__anyType* item = data != nullptr ? data->GetItem(1) : nullptr;
  // GetInt alone would give 0 for an element of another kind; this type test turns that case into
  // -1.
  if (item == nullptr || item->soap_type() != SOAP_TYPE_xsd__int_)
    return -1;
  return data->GetInt(1);
}
