/*
 * Sets up command 109 with three slots and filters the version's name from the answer before it
 * serves as a local file name.
 */
#include "soap/Commands/SCDownloadDocVersion.h"

#include "common/VyFileUtils.h"

SCDownloadDocVersion::SCDownloadDocVersion(vys__CRequest* request) : SoapCommand(109, request, 3) {}

std::wstring SCDownloadDocVersion::GetResultString2() const
{
  std::wstring name = GetResultString(2);
  return IsPlainFileName(name) ? name : std::wstring();
}
