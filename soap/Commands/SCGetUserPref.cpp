/*
 * Sets up command 95 and picks the wanted preference out of its answer: FindPref matches rows
 * against the same record that was sent as the request, and GetPrefValue builds on it to unwrap
 * the text.
 */
#include "soap/Commands/SCGetUserPref.h"

#include "soap/Commands/detail/RowSearch.h"

SCGetUserPref::SCGetUserPref(vys__CRequest* request) : SoapCommand(95, request, 2) {}

bool SCGetUserPref::FindPref(const SDUserPref& request, SOAuxData& preference) const
{
  // All four fields must agree; a row that differs in just one, such as the text in field 11, is
  // passed over.
  const auto requested = [&request](const SOAuxData& candidate) {
    return candidate.GetDefinitionId() == request.GetIntField0() &&
           candidate.GetIntField9() == request.GetIntField1() &&
           candidate.GetIntField10() == request.GetIntField2() &&
           candidate.GetStringField11() == request.GetStringField3();
  };
  return command_detail::FindRow(GetResultList(0), requested, preference);
}

// A preference stored as empty text also gives an empty result; call FindPref to learn whether a
// row exists.
std::wstring SCGetUserPref::GetPrefValue(const SDUserPref& request) const
{
  SOAuxData preference;
  if (!FindPref(request, preference))
    return {};
  const xsd__anyType* value = preference.GetValue();
  // The value can be of several types behind one base pointer, so the static_cast below is valid
  // only after this test.
  if (value == nullptr || value->soap_type() != SOAP_TYPE_xsd__string_)
    return {};
  return static_cast<const xsd__string_*>(value)->__item;
}
