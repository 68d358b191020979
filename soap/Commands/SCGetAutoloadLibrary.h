#pragma once
// Command 289: asks for the libraries to open at start for a user.

#include "soap/Commands/SoapCommand.h"

/**
    Asks for the libraries to open at start for a user. Answer: data slot 0, an int list of library
    ids.
*/
class SCGetAutoloadLibrary : public SoapCommand
{
 public:
  explicit SCGetAutoloadLibrary(vys__CRequest* request = nullptr);

  void SetIntParam0(int userId) { SetIntParam(0, userId); }
  /// Item `index` of the id list; 0 without answer or past the end.
  int GetLibraryId(int index) const { return GetResultListInt(0, index); }
};
