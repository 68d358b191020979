#pragma once
// Command 162: deletes a library.

#include "soap/Commands/SoapCommand.h"

/**
    Deletes a library (a list with its id in slot 0).
*/
class SCDeleteLibraries : public SoapCommand
{
 public:
  explicit SCDeleteLibraries(vys__CRequest* request = nullptr);

  void AddIntParam0(int libraryId) { AddIntParam(0, libraryId); }
};
