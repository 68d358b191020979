#pragma once
// Command 76: lists the XML schemas of an editorial-item type.

#include "soap/Commands/SDSchema.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the XML schemas of an editorial-item type (slot 0, -1 for all) for a user (slot 1).
    Answer: data slot 0, a list of SDSchema rows; data slot 1, the default schema id.
*/
class SCGetSchemas : public SoapCommand
{
 public:
  explicit SCGetSchemas(vys__CRequest* request = nullptr);

  void SetIntParam0(int type) { SetIntParam(0, type); }
  void SetIntParam1(int userId) { SetIntParam(1, userId); }
  bool GetSchema(int index, SDSchema& record) const { return GetResultRow(0, index, record); }
  /// -1 without answer or when data slot 1 holds no int.
  int GetDefaultSchemaId() const;
};
