/*
 * Sets up command 172 with nine parameter slots and derives the download folder from the ids
 * already placed in them, so the ids must be added before the folder is asked for.
 */
#include "soap/Commands/SCGetDocuments.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "session/KelRepositorioLocal.h"
#include "soapH.h"

namespace {

constexpr const char* kNothingToFetch = "no page, document or third-set id to fetch documents for";

/// The id lists that choose the folder, in the order they are tried.
constexpr int kFolderSlots[] = {0, 1, 2};

} // namespace

SCGetDocuments::SCGetDocuments(vys__CRequest* request) : SoapCommand(172, request, 9) {}

int SCGetDocuments::GetFolderId() const
{
  const vys__array* params = GetParams();
  for (const int slot : kFolderSlots) {
    // Null parameters make each list null, so that case ends in the same throw as empty lists.
    // With slot 0 empty and slot 1 holding 12 and 15, the result is 12.
    const vys__array* list = params != nullptr ? params->GetArray(slot) : nullptr;
    if (list != nullptr && list->__sizeitem > 0)
      return list->GetInt(0);
  }
  // This call must not return, since no return value follows it.
  ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, std::string(kNothingToFetch)));
}

std::wstring SCGetDocuments::GetFolder(const KelRepositorioLocal& repository) const
{
  return repository.GetPaginasPath(GetFolderId());
}
