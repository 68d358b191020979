/*
 * Builds command 180 with twelve slots, 0 to 11, and attaches the editor file.
 */
#include "soap/Commands/SCPutDocument.h"

#include <utility>

#include "common/VyFile.h"
#include "soap/Commands/detail/SlotAccess.h"

SCPutDocument::SCPutDocument(vys__CRequest* request) : SoapCommand(180, request, 12) {}

void SCPutDocument::AddEditorFile(std::unique_ptr<VyFile> file, const std::string& type,
                                  const std::wstring& displayName)
{
  // The attachment name comes from the caller here, unlike the fixed one in SCPutContentFiles.
  command_detail::AttachFileToList(*this, 10, std::move(file), type, displayName);
}
