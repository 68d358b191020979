#pragma once
// Command 112: fetches the content XML of an object with its schema.

#include <memory>
#include <string>

#include "soap/Commands/SOBase.h"
#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the object id, slot 1 the object type (6 = editorial item). Answer: data slot 0 the
    schema bytes, 1 the content XML bytes, 2 non-zero when a schema is sent, 3 the schema's name, 4
    a server object. Byte readers return bytes borrowed from the answer (null and 0 when absent).
*/
class SCGetSchemaAndContent : public SoapCommand
{
 public:
  explicit SCGetSchemaAndContent(vys__CRequest* request = nullptr);

  void SetIntParam0(int objectId) { SetIntParam(0, objectId); }
  void SetIntParam1(int objectType) { SetIntParam(1, objectType); }
  const unsigned char* GetSchema(int& length) const { return GetResultBase64(0, length); }
  const unsigned char* GetContent(int& length) const { return GetResultBase64(1, length); }
  int GetResultInt2() const { return GetResultInt(2); }
  std::wstring GetSchemaName() const { return GetResultString(3); }
  /// The server object in data slot 4, wrapping the answer's row; null when there is none.
  std::unique_ptr<SOBase> GetResultObject4() const { return SOBase::CreateFromRow(GetResultList(4)); }
};
