/*
 * Checks out a batch of styles documents with one server call and opens the files that come back.
 * The context makes the attachments land in Temp; each result row is then turned into an open
 * document in the folder of its id. The loop follows the server's rows and not documentIds_, so
 * ids and names are taken from the answer.
 */
#include "ui/shell/orders/KelOCheckoutDocStyles.h"

#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <string>

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckoutDocStyles.h"
#include "soap/Commands/SDDocStyle.h"

namespace checkout_doc_styles {

constexpr int kStylesFileError = 34;

} // namespace checkout_doc_styles

KelOCheckoutDocStyles::KelOCheckoutDocStyles(bool notifyOnDone) : KelOrden(kCheckoutDocStyles, notifyOnDone) {}

KelOCheckoutDocStyles::~KelOCheckoutDocStyles() = default;

void KelOCheckoutDocStyles::Ejecutar()
{
  if (readOnly_)
    VyLogger::GetInstance().Log(VyLogLevel::kInfo, "styles check-out: the read-only flag is not used");
  const KelRepositorioLocal repository = UserRepository();
  const std::filesystem::path tempFolder(repository.GetTempPath());
  SCCheckoutDocStyles command;
  for (int id : documentIds_)
    command.AddIntParam0(id);
  SoapUserContext context;
  context.SetAttachmentFolder(tempFolder.wstring());
  ZelServerCall call;
  // A refusal was shown by the server call and sets no error code.
  if (!call.Execute(command, &context, true))
    return;

  for (int i = 0; i < command.GetResultCount0(); ++i) {
    SDDocStyle row;
    if (!command.GetDocStyle(i, row)) {
      SetError(kOrderFailedCode);
      return;
    }
    const int id = row.GetIntField0();
    const std::wstring name = row.GetFileNameField2();
    // The name becomes part of two paths, so one with folder parts could lead the move out of Temp
    // or out of the id's folder.
    if (!IsPlainFileName(name)) {
      SetError(checkout_doc_styles::kStylesFileError, name);
      return;
    }
    const std::filesystem::path target = std::filesystem::path(repository.GetDocStylesPath(id)) / name;
    try {
      MoveFileIfExists((tempFolder / name).wstring(), target.wstring(), true);
    } catch (const std::exception& error) {
      // The open below fails then, and names the file.
      VyLogger::GetInstance().Log(VyLogLevel::kWarn, fmt::format("styles check-out: move failed: {}", error.what()));
    }
    KelDocument document;
    if (!document.Open(target.wstring(), true)) {
      SetError(checkout_doc_styles::kStylesFileError, target.wstring());
      return;
    }
    // Type and id are set on the open document, so this comes after Open. KelOCheckinDocStyles
    // finds the document again by this same pair; without it the check-in would end with its
    // no-document error.
    document.SetDocType(kStylesDocumentType);
    document.SetDocumentId(id);
  }
}
