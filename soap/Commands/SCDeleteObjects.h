#pragma once
// Command 57: deletes objects on the server.

#include "soap/Commands/SoapCommand.h"

/**
    Deletes objects of one type on the server: slot 0 the object type (6 = editorial item), slot 1
    the int list of ids to delete, slot 2 a bool (true). Sent when a library placement that created
    an editorial item is undone. No answer data is read.
*/
class SCDeleteObjects : public SoapCommand
{
 public:
  explicit SCDeleteObjects(vys__CRequest* request = nullptr);

  void SetIntParam0(int objectType) { SetIntParam(0, objectType); }
  void AddIntParam1(int objectId) { AddIntParam(1, objectId); }
  void SetBoolParam2(bool value) { SetBoolParam(2, value); }
};
