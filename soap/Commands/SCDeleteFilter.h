#pragma once
// Command 193: deletes an object filter.

#include "soap/Commands/SoapCommand.h"

/**
    Deletes an object filter (its id in slot 0).
*/
class SCDeleteFilter : public SoapCommand
{
 public:
  explicit SCDeleteFilter(vys__CRequest* request = nullptr);

  void SetIntParam0(int filterId) { SetIntParam(0, filterId); }
};
