/*
 * Builds command 96 by turning each preference into an SOAuxData row. The typed methods fill a
 * local record and hand it to AddPref, which puts the row into slot 0.
 */
#include "soap/Commands/SCSetUserPref.h"

SCSetUserPref::SCSetUserPref(vys__CRequest* request) : SoapCommand(96, request, 1) {}

void SCSetUserPref::AddDoublePref(int id, int field9, int field10, double value)
{
  SOAuxData preference;
  preference.SetIntField0(id);
  preference.SetIntField9(field9);
  preference.SetIntField10(field10);
  preference.SetDoubleField6(value);
  AddPref(preference);
}

void SCSetUserPref::AddIntPref(int id, int field9, int field10, int value)
{
  SOAuxData preference;
  preference.SetIntField0(id);
  preference.SetIntField9(field9);
  preference.SetIntField10(field10);
  // The value shares field 6 with the double and text forms: AddIntPref(5, 1, 2, 30) gives field 0
  // = 5, 9 = 1, 10 = 2 and 6 = 30.
  preference.SetIntField6(value);
  AddPref(preference);
}

void SCSetUserPref::AddTextPref(int id, const std::wstring& key, const std::wstring& value)
{
  SOAuxData preference;
  preference.SetIntField0(id);
  // Passing c_str() ends the value at its first null character.
  preference.SetStringField6(value.c_str());
  preference.SetStringField11(key);
  AddPref(preference);
}

void SCSetUserPref::AddPref(SOAuxData& preference)
{
  AddRowParam(0, preference.GetCompleteRow());
}
