#pragma once
// Command 284: uploads the related editor document of a document.

#include <memory>
#include <string>

#include "common/VyFile.h"
#include "soap/Commands/SoapCommand.h"

/**
    Uploads the related editor document: slots 0 and 1 carry data slots 0 and 1 of
    SCCreateRelatedEditorDocument, slot 2 the file (attachment type "EIEditorDoc"). No data is read.
*/
class SCUploadEditorDocument : public SoapCommand
{
 public:
  explicit SCUploadEditorDocument(vys__CRequest* request = nullptr);

  void SetIntParam0(int editorDocumentId) { SetIntParam(0, editorDocumentId); }
  void SetIntParam1(int value) { SetIntParam(1, value); }
  void SetFileParam2(std::unique_ptr<VyFile> file, const std::string& type,
                     const std::wstring& displayName)
  {
    SetFileParam(2, std::move(file), type, displayName);
  }
};
