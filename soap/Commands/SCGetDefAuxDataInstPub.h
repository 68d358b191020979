#pragma once
// Command 19: lists the auxiliary-data fields of a publication instance.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Lists the auxiliary-data fields of a publication instance, as query fields. Answer: flat groups
    of four in the response data: field id, type, name and, for a choice, the id of its value list.
*/
class SCGetDefAuxDataInstPub : public SoapCommand
{
 public:
  explicit SCGetDefAuxDataInstPub(vys__CRequest* request = nullptr);

  /// Slot 0: overwrites the int there, or stores a new one.
  void SetInstPubId(int pubInstanceId) { SetIntParam(0, pubInstanceId); }
  /// The number of complete groups; 0 without answer.
  int GetFieldCount() const { return GetFlatCount() / 4; }
  /// Group `index`: 0 and empty for items of another kind or past the end; without answer the
  /// arguments are left alone.
  void GetField(int index, int& id, int& type, std::wstring& name, int& listId) const;
};
