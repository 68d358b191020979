#pragma once
// Command 277: uploads one file.

#include <memory>
#include <string>

#include "common/VyFile.h"
#include "soap/Commands/SoapCommand.h"

/**
    Uploads one file: a document (attachment type "PaginaInDesign"), a content file of an editorial
    item ("AdjuntoContenido") or a PDF preview of a page ("PrevioPDF"). No data is read.
*/
class SCUploadFile : public SoapCommand
{
 public:
  explicit SCUploadFile(vys__CRequest* request = nullptr);

  /// The file in slot 0 under its own name; the command's request owns it from here on.
  void SetFile(std::unique_ptr<VyFile> file, const std::string& type)
  {
    SetFileParam(0, std::move(file), type, {});
  }
};
