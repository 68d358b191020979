/*
 * Sets up command 27 with five parameter slots and looks up an export parameter by name in the
 * answer's rows.
 */
#include "soap/Commands/SCExportGroup.h"

#include "soap/Commands/detail/RowSearch.h"

SCExportGroup::SCExportGroup(vys__CRequest* request) : SoapCommand(27, request, 5) {}

bool SCExportGroup::FindParam(const std::wstring& name, SDExportParam& param) const
{
  // Compares field 0 by exact wide-string equality, so "Path" does not match "path".
  const auto named = [&name](const SDExportParam& candidate) {
    return candidate.GetStringField0() == name;
  };
  return command_detail::FindRow(GetResultList(0), named, param);
}
