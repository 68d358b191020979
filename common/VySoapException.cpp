/*
 * Builds server-error exceptions from a code and an optional narrow or wide message, and throws
 * them stamped with the place of the call.
 */
#include "common/VySoapException.h"

VySoapException::VySoapException(int code) : VySoapException(code, std::string()) {}

VySoapException::VySoapException(int code, std::string message) : VyException(std::move(message))
{
    SetCode(code);
}

VySoapException::VySoapException(int code, const std::wstring& message) : VyException(message)
{
    SetCode(code);
}

void ThrowSoapException(VySoapException exception, const VySourceLocation& location)
{
    // The exception arrived by value, so the stamp changes only this copy.
    exception.SetThrowSite(location.file_name(), static_cast<int>(location.line()), location.function_name());
    throw exception;
}
