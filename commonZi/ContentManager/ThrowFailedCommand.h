#pragma once
// Turning a failed server command into the exception the engine workers throw.

#include "common/VySourceLocation.h"

class SoapCommand;

/** Throws VySoapException with the command's error code and text, or ERR_ENGINE with the call's
    failure text when the code is 0 (a transport failure leaves no answer, and code 0 would read as
    "no error"). The site is the caller's. */
[[noreturn]] void ThrowFailedCommand(const SoapCommand& command,
                                     const VySourceLocation& site = VySourceLocation::current());
