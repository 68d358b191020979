/*
 * Builds command 239, attaching the preview through the same list helper that the content file
 * upload uses.
 */
#include "soap/Commands/SCUploadDocumentPreview.h"

#include <utility>

#include "common/VyFile.h"
#include "soap/Commands/detail/SlotAccess.h"

namespace {

constexpr const wchar_t* kPreviewAttachmentName = L"DocumentPreview";

} // namespace

SCUploadDocumentPreview::SCUploadDocumentPreview(vys__CRequest* request) : SoapCommand(239, request, 2) {}

void SCUploadDocumentPreview::SetPreviewFile(std::unique_ptr<VyFile> file, const std::string& type)
{
  // Ownership leaves `file` here, and the attachment name is fixed whatever the file itself is
  // called.
  command_detail::AttachFileToList(*this, 0, std::move(file), type, kPreviewAttachmentName);
}
