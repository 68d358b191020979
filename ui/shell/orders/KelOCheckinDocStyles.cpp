/*
 * Ends the check-out of an open styles document, either by undoing it or by sending the edited
 * file to the server. Ejecutar looks the document up once into document_, and both branches work
 * on that handle. Each branch fills its own SCCheckinDocStyles, where bool parameter 1 tells the
 * two cases apart. The local document is closed only after the server call succeeds, so a refused
 * call leaves the file and the open document in place.
 */
#include "ui/shell/orders/KelOCheckinDocStyles.h"

#include <exception>
#include <filesystem>
#include <fmt/xchar.h>
#include <memory>
#include <string>

#include "common/VyControlVersionUtil.h"
#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "commonZi/ServerTypeCodes.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckinDocStyles.h"
#include "soap/Commands/SDCharacterStyleInfo.h"
#include "soap/Commands/SDDocStyle.h"
#include "ui/shell/orders/DocStylesUpload.h"

namespace checkin_doc_styles {

constexpr int kNoDocumentError = 9;

} // namespace checkin_doc_styles

KelOCheckinDocStyles::KelOCheckinDocStyles(bool notifyOnDone) : KelOrden(kCheckinDocStyles, notifyOnDone) {}

KelOCheckinDocStyles::~KelOCheckinDocStyles() = default;

void KelOCheckinDocStyles::Ejecutar()
{
  document_ = KelDocument::FindOpenDocument(documentId_, kStylesDocumentType);
  if (!document_.IsValid()) {
    SetError(checkin_doc_styles::kNoDocumentError, fmt::format(L"Document Id {:d}", documentId_));
    return;
  }
  if (undo_)
    UndoCheckout();
  else
    CheckIn();
}

void KelOCheckinDocStyles::UndoCheckout()
{
  SCCheckinDocStyles command;
  SDDocStyle row;
  row.SetIntField0(documentId_);
  command.AddRecordParam0(row);
  command.SetBoolParam1(true);
  ZelServerCall call;
  // A refusal was shown by the server call and sets no error code.
  if (!call.Execute(command, nullptr, true))
    return;
  document_.CloseRemovingFolder();
}

void KelOCheckinDocStyles::CheckIn()
{
  std::wstring path;
  if (!PrepareDocStylesUpload(*this, document_, L"KelOCheckinDocStyles::Ejecutar", path))
    return;
  SCCheckinDocStyles command;
  AddStyleNameRows(document_, [&command](SDCharacterStyleInfo& styleRow) { command.AddRecordParam3(styleRow); });

  const KelRepositorioLocal repository = UserRepository();
  const std::filesystem::path copy =
      std::filesystem::path(repository.GetCopiasDocStylesPath(documentId_)) / std::filesystem::path(path).filename();
  // Keeping the copy is best effort: an exception is logged and the check-in goes on, since the
  // upload reads the file at path and not the copy.
  try {
    CopyFileIfExists(path, copy.wstring(), true);
  } catch (const std::exception& error) {
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, fmt::format("styles check-in: the copy was not kept: {}", error.what()));
  }

  std::unique_ptr<VyFile> file = OpenDocStylesFile(*this, path);
  if (!file)
    return;
  SDDocStyle row;
  row.SetIntField0(documentId_);
  // release() gives the raw pointer to the row, so file is null from here on and must not be used
  // again.
  row.SetStylesFile(file.release(), L"");
  command.AddRecordParam0(row);
  command.SetBoolParam1(false);
  command.SetBoolParam2(revision_);
  ZelServerCall call;
  if (!call.Execute(command, nullptr, true))
    return;
  // With revision_ set, the document stays open and document_ stays valid, so the user can go on
  // editing after the upload.
  if (!revision_) {
    document_.CloseRemovingFolder();
    VyControlVersionUtil::PruneDocStyleVersions(documentId_);
  }
}
