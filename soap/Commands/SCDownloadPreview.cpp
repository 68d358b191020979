/*
 * Sets up command 213 with three slots and filters the name from the answer.
 */
#include "soap/Commands/SCDownloadPreview.h"

#include "common/VyFileUtils.h"

SCDownloadPreview::SCDownloadPreview(vys__CRequest* request) : SoapCommand(213, request, 3) {}

std::wstring SCDownloadPreview::GetResultString1() const
{
  // The name comes from the answer, so one with a path in it must not reach the file system.
  std::wstring name = GetResultString(1);
  return IsPlainFileName(name) ? name : std::wstring();
}
