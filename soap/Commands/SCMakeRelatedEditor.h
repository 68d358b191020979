#pragma once
// Command 282: the engine's related-editor command, received from the server.

#include "soap/Commands/SoapCommand.h"

/**
    Creates the related editor document of a page document. The server sends it to the engine,
    which wraps the received request: slot 0 the page document's server id. No answer data.
*/
class SCMakeRelatedEditor : public SoapCommand
{
 public:
  explicit SCMakeRelatedEditor(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  int GetIntParam0() const { return GetIntParam(0); }
};
