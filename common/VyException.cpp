/*
 * Keeps exception messages as UTF-8, converting wide ones, and throws exceptions with the caller's
 * location stamped on them.
 */
#include "common/VyException.h"

#include "common/VyTextUtils.h"

VyException::VyException(std::string message) : message_(std::move(message)) {}

VyException::VyException(const std::wstring& message) : message_(Utf16ToUtf8Lossy(message)) {}

const char* VyException::what() const noexcept
{
    return message_.c_str();
}

void ThrowException(VyException exception, const VySourceLocation& location)
{
    // Stamped first, because throw copies the object as it stands.
    exception.SetThrowSite(location.file_name(), static_cast<int>(location.line()), location.function_name());
    throw exception;
}
