#pragma once
// The base of error-string services.

#include "host/framework/CPMUnknown.h"
#include "host/services/IErrorStringService.h"

namespace hs {

// Answers a module's error codes from the error-string table of its resources: the key listed
// for the code, as a translatable string (empty for a code the table lacks).
class CErrorStringService : public CPMUnknown<IErrorStringService> {
public:
  CErrorStringService(IPMUnknown* boss, PluginID module, int32 table)
      : CPMUnknown(boss), module_(module), table_(table) {}

  PMString GetErrorString(ErrorCode code) override;

private:
  PluginID module_;
  int32 table_;
};

}  // namespace hs
