/*
 * Sets up command 134 with three slots and hands the styles file over by move, which leaves the
 * caller's pointer empty.
 */
#include "soap/Commands/SCImportDocStyles.h"

SCImportDocStyles::SCImportDocStyles(vys__CRequest* request) : SoapCommand(134, request, 3) {}

void SCImportDocStyles::SetFile(std::unique_ptr<VyFile> file, const std::wstring& displayName)
{
  SetFileParam(1, std::move(file), "DocumentStyles", displayName);
}
