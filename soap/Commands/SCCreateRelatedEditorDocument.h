#pragma once
// Command 283: creates the related editor document of a document.

#include "soap/Commands/SoapCommand.h"

/**
    Creates the related document of the separate editor application for a document, given the size
    of its first page in points. Answer: data slot 0 the related document's id, data slot 1 a value
    to pass on to SCUploadEditorDocument.
*/
class SCCreateRelatedEditorDocument : public SoapCommand
{
 public:
  explicit SCCreateRelatedEditorDocument(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  void SetFloatParam1(float width) { SetFloatParam(1, width); }
  void SetFloatParam2(float height) { SetFloatParam(2, height); }
};
