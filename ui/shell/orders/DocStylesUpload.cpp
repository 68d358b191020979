/*
 * Holds the steps shared by the orders that send a document's styles: save the document and learn
 * its path, turn its style names into rows, and open the saved file. Failures are recorded on the
 * order that is passed in, so a caller only has to stop.
 */
#include "ui/shell/orders/DocStylesUpload.h"

#include <vector>

#include "common/VyFile.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "session/KelRepositorioLocal.h"
#include "soap/Commands/SDCharacterStyleInfo.h"
#include "ui/shell/orders/KelOrden.h"

namespace {

constexpr int kSaveError = 25;
constexpr int kFileError = 2;

} // namespace

bool PrepareDocStylesUpload(KelOrden& order, KelDocument& document, const wchar_t* where, std::wstring& path)
{
  // The save comes first, so that the file read later holds the current styles; when it fails,
  // path is left untouched.
  if (!document.Save()) {
    order.SetError(kSaveError);
    return false;
  }
  path.clear();
  if (!document.GetFilePath(path) || path.empty()) {
    // Not the program's fault but the document's: it was never written to a file.
    VyLogger::GetInstance().LogString(VyLogLevel::kWarn, "{}: the document has no file", Utf16ToUtf8Lossy(where));
    order.SetError(kSaveError, Translate(L"The document has no file yet: save it with File > Save As..., then try again."));
    return false;
  }
  return true;
}

void AddStyleNameRows(const KelDocument& document, const std::function<void(SDCharacterStyleInfo&)>& add)
{
  std::vector<KelDocument::StyleNamePair> names;
  document.GetStyleNames(names);
  for (const KelDocument::StyleNamePair& name : names) {
    // A fresh row for each style keeps fields set by the callback from leaking into the next.
    SDCharacterStyleInfo row;
    row.SetStringField0(name.first);
    row.SetStringField1(name.second);
    add(row);
  }
}

std::unique_ptr<VyFile> OpenDocStylesFile(KelOrden& order, const std::wstring& path)
{
  std::unique_ptr<VyFile> file = OpenFileIfExists(path);
  if (!file)
    order.SetError(kFileError, path);
  return file;
}
