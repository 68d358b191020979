#pragma once
// Command 69: fetches the server's latest version of a document.

#include "soap/Commands/SoapCommand.h"

/**
    Fetches the server's latest version of a document into the folder of the call's user context.
    Slot 2 always carries false. Answer: an SDInfoDoc record in data slot 0 (GetInfoDoc); the file
    arrives under the name of its field 5.
*/
class SCGetLastDocument : public SoapCommand
{
 public:
  explicit SCGetLastDocument(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  void SetIntParam1(int localVersion) { SetIntParam(1, localVersion); }
  void SetBoolParam2(bool value) { SetBoolParam(2, value); }
};
