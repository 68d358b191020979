#pragma once
// Command 239: uploads the preview PDF of a document.

#include <memory>
#include <string>

#include "soap/Commands/SoapCommand.h"

class VyFile;

/**
    Slot 0 the attached preview PDF, travelling under the name "DocumentPreview"; slot 1 the
    caller's int. No answer data is read.
*/
class SCUploadDocumentPreview : public SoapCommand
{
 public:
  explicit SCUploadDocumentPreview(vys__CRequest* request = nullptr);

  void SetIntParam1(int value) { SetIntParam(1, value); }
  /// Attaches the preview PDF in slot 0 (DIME type `type`); the request owns it from here on.
  void SetPreviewFile(std::unique_ptr<VyFile> file, const std::string& type);
};
