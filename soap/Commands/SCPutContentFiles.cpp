/*
 * Builds the command 2 request, in which files become attachments in slot 2 and paths become text
 * entries in slot 3.
 */
#include "soap/Commands/SCPutContentFiles.h"

#include <utility>

#include "common/VyFile.h"
#include "soap/Commands/detail/SlotAccess.h"

namespace {

constexpr const wchar_t* kAttachmentName = L"AdjuntoContenido";

} // namespace

SCPutContentFiles::SCPutContentFiles(vys__CRequest* request) : SoapCommand(2, request, 4) {}

void SCPutContentFiles::AddContentFile(std::unique_ptr<VyFile> file, const std::string& type)
{
  // The move gives up ownership, so `file` must not be used after it.
  command_detail::AttachFileToList(*this, 2, std::move(file), type, kAttachmentName);
}

void SCPutContentFiles::AddPathParam3(const std::wstring& path)
{
  command_detail::AppendStringParam(*this, 3, path);
}
