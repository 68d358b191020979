#include "soap/Commands/SCGetUserPref.h"

#include "soapH.h"

SCGetUserPref::SCGetUserPref(vys__CRequest* request) : SoapCommand(95, request, 2) {}

bool SCGetUserPref::FindPref(const SDUserPref& request, SOAuxData& preference) const
{
  const vys__array* list = GetResultList(0);
  const int count = GetResultCount(0);
  for (int i = 0; i < count; ++i) {
    vys__array* row = list->GetArray(i);
    if (row == nullptr)
      continue;
    SOAuxData candidate(row);
    if (candidate.GetDefinitionId() == request.GetIntField0() &&
        candidate.GetIntField9() == request.GetIntField1() &&
        candidate.GetIntField10() == request.GetIntField2() &&
        candidate.GetStringField11() == request.GetStringField3()) {
      preference = candidate;
      return true;
    }
  }
  return false;
}

std::wstring SCGetUserPref::GetPrefValue(const SDUserPref& request) const
{
  SOAuxData preference;
  if (!FindPref(request, preference))
    return {};
  const xsd__anyType* value = preference.GetValue();
  if (value == nullptr || value->soap_type() != SOAP_TYPE_xsd__string_)
    return {};
  return static_cast<const xsd__string_*>(value)->__item;
}
