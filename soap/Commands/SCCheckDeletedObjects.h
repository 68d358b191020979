#pragma once
// Command 143: asks which of the given objects no longer exist on the server.

#include "soap/Commands/SDObject.h"
#include "soap/Commands/SoapCommand.h"

/**
    Asks which of the given objects (SDObject rows in slot 0) no longer exist on the server. Answer:
    data slot 0, a list of SDObject rows: the deleted ones.
*/
class SCCheckDeletedObjects : public SoapCommand
{
 public:
  explicit SCCheckDeletedObjects(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDObject& record) { AddRecordParam(0, record); }
  bool GetObject(int index, SDObject& record) const { return GetResultRow(0, index, record); }
  /// The same row as GetObject, under the name the document's deleted-item check reads it by.
  bool GetResultSDObject(int index, SDObject& record) const { return GetObject(index, record); }
};
