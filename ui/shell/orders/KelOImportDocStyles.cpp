/*
 * Each step here must succeed before the next: prepare the document and get its path, gather its
 * style names, open the file, send both, and only then close the document. An early return skips
 * the close.
 */
#include "ui/shell/orders/KelOImportDocStyles.h"

#include <filesystem>
#include <memory>
#include <string>

#include "common/VyFile.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCImportDocStyles.h"
#include "soap/Commands/SDCharacterStyleInfo.h"
#include "ui/shell/orders/DocStylesUpload.h"

KelOImportDocStyles::KelOImportDocStyles(const hs::UIDRef& document)
    : KelOrden(kImportDocStyles, false), document_(document)
{
}

KelOImportDocStyles::~KelOImportDocStyles() = default;

void KelOImportDocStyles::Ejecutar()
{
  std::wstring path;
  if (!PrepareDocStylesUpload(*this, document_, L"KelOImportDocStyles::Ejecutar", path))
    return;
  SCImportDocStyles command;
  AddStyleNameRows(document_, [&command](SDCharacterStyleInfo& row) { command.AddRecordParam2(row); });
  std::unique_ptr<VyFile> file = OpenDocStylesFile(*this, path);
  if (!file)
    return;
  command.SetFile(std::move(file), L"");
  // Only the last component of the path is sent, so a file at C:\a\b.indd goes out as b.indd.
  command.SetStringParam0(std::filesystem::path(path).filename().wstring());
  ZelServerCall call;
  // A refusal was shown by the server call and sets no error code.
  if (!call.Execute(command, nullptr, true))
    return;
  document_.Close();
}
