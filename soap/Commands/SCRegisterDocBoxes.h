#pragma once
// Command 294: registers boxes pasted into a system document with the server.

#include "soap/Commands/SDCreateEI.h"
#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 one SDCreateEI row per pasted box, slot 1 the client type, slot 2 the document's server
    id. Answer: data slot 0 the SDCreateEI rows as the server registered them, data slot 1 the
    editorial-item list (GetArrayInfoEI).
*/
class SCRegisterDocBoxes : public SoapCommand
{
 public:
  explicit SCRegisterDocBoxes(vys__CRequest* request = nullptr);

  void AddCreateEI(SDCreateEI& record) { AddRecordParam(0, record); }
  void SetIntParam1(int clientType) { SetIntParam(1, clientType); }
  void SetIntParam2(int documentId) { SetIntParam(2, documentId); }
  int GetCreateEICount() const { return GetResultCount(0); }
  bool GetCreateEI(int index, SDCreateEI& record) const { return GetResultRow(0, index, record); }
};
