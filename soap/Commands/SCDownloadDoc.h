#pragma once
// Command 49: downloads one file of a document.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Downloads one file of a document into the folder of the call's user context; the file itself is
    the result. Slot 2 names the server document when a file of one is asked for by its name (type
    10 from the document merge); the other callers leave it unset. Document types: 1 page document, 9 styles document, 10 the
    server copy to merge into an open document.
*/
class SCDownloadDoc : public SoapCommand
{
 public:
  explicit SCDownloadDoc(vys__CRequest* request = nullptr);

  void SetStringParam0(const std::wstring& serverFileName) { SetStringParam(0, serverFileName); }
  void SetIntParam1(int documentType) { SetIntParam(1, documentType); }
  void SetIntParam2(int documentId) { SetIntParam(2, documentId); }
  void SetIntParam3(int clientType) { SetIntParam(3, clientType); }
};
