#include "soap/Commands/SCExportGroup.h"

#include "soapH.h"

SCExportGroup::SCExportGroup(vys__CRequest* request) : SoapCommand(27, request, 5) {}

bool SCExportGroup::FindParam(const std::wstring& name, SDExportParam& param) const
{
  const vys__array* list = GetResultList(0);
  const int count = GetResultCount(0);
  for (int i = 0; i < count; ++i) {
    vys__array* row = list->GetArray(i);
    if (row == nullptr)
      continue;
    SDExportParam candidate(row);
    if (candidate.GetStringField0() == name) {
      param = candidate;
      return true;
    }
  }
  return false;
}
