#pragma once
// Command 130: assigns a task to a user.

#include "soap/Commands/SoapCommand.h"

/**
    Assigns a task (slot 0) to a user (slot 1). Answer: data slot 0, true when the server refused
    because pages of the task's elements are checked out.
*/
class SCAssignTask : public SoapCommand
{
 public:
  explicit SCAssignTask(vys__CRequest* request = nullptr);

  void SetIntParam0(int taskId) { SetIntParam(0, taskId); }
  void SetIntParam1(int userId) { SetIntParam(1, userId); }
  bool GetResultBool0() const { return GetResultBool(0); }
};
