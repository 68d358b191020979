#pragma once
// Command 286: asks for the type and current version of a document.

#include "soap/Commands/SoapCommand.h"

/**
    Asks for the type and current version of a document. Answer: data slot 1 the document type (1
    page document), data slot 2 the server's current version.
*/
class SCGetDocumentInfo : public SoapCommand
{
 public:
  explicit SCGetDocumentInfo(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  int GetResultInt2() const { return GetResultInt(2); }
};
