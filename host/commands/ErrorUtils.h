#pragma once
// The host's global error.

#include "host/base/HostTypes.h"

namespace hs {

class PMString;

// One pending error (code and optional message). A non-zero error fails the command being
// processed, aborts the enclosing sequence, keeps further commands from running and is shown as an
// alert when control returns to the main loop, which clears it. Setting 0 clears it unshown.
class ErrorUtils {
public:
  static ErrorCode PMGetGlobalErrorCode();
  static PMString PMGetGlobalErrorString();
  static void PMSetGlobalErrorCode(ErrorCode code, const PMString* message = nullptr);
};

}  // namespace hs
