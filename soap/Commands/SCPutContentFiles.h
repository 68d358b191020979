#pragma once
// Command 2: uploads the queued content files of one content.

#include <memory>
#include <string>

#include "soap/Commands/SoapCommand.h"

class VyFile;

/**
    Slot 0 the content's type (6 = editorial item), slot 1 its id, slot 2 the list of attached
    content files, each travelling under the name "AdjuntoContenido", slot 3 the list of paths of
    the files queued without upload. No answer data is read.
*/
class SCPutContentFiles : public SoapCommand
{
 public:
  explicit SCPutContentFiles(vys__CRequest* request = nullptr);

  void SetIntParam0(int contentType) { SetIntParam(0, contentType); }
  void SetIntParam1(int contentId) { SetIntParam(1, contentId); }
  /// Appends the file to the attachments of slot 2 (DIME type `type`); the request owns it from
  /// here on.
  void AddContentFile(std::unique_ptr<VyFile> file, const std::string& type);
  /// Appends a path to the text list of slot 3, creating the list on first use.
  void AddPathParam3(const std::wstring& path);
};
