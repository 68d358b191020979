#pragma once
// Exception of server calls and server data, always carrying a server error code.

#include "common/VyException.h"

// Thrown for failures of server work; the code is a value of SCErrorTypes and always present. The
// code-only form has an empty message.
struct VySoapException : virtual VyException {
    explicit VySoapException(int code);
    VySoapException(int code, std::string message);
    // The wide message is converted to UTF-8; a lone surrogate becomes U+FFFD.
    VySoapException(int code, const std::wstring& message);
    ~VySoapException() override = default;
};

// Stamps the caller's source location on the exception and throws a copy of it.
[[noreturn]] void ThrowSoapException(VySoapException exception,
                                     const VySourceLocation& location = VySourceLocation::current());
