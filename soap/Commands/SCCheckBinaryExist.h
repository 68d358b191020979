#pragma once
// Command 100: asks which of the given binaries exist in the image store.

#include "soap/Commands/SoapCommand.h"

/**
    Asks which of the given binaries (ids in slot 0) exist in the image store. Answer: data slot 0,
    an int list of the ids that exist.
*/
class SCCheckBinaryExist : public SoapCommand
{
 public:
  explicit SCCheckBinaryExist(vys__CRequest* request = nullptr);

  void AddIntParam0(int binaryId) { AddIntParam(0, binaryId); }
  int GetBinaryCount() const { return GetResultCount(0); }
  /// Item `index` of the id list; 0 without answer or past the end.
  int GetBinaryId(int index) const { return GetResultListInt(0, index); }
};
