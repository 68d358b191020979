/*
 * Stamps its by-value parameter before the throw, because the handler's object is made from it at
 * that point.
 */
#include "common/VyAIException.h"

VyAIException::VyAIException(std::string message) : VyException(std::move(message)) {}

void ThrowAIException(VyAIException exception, const VySourceLocation& location)
{
    exception.SetThrowSite(location.file_name(), static_cast<int>(location.line()), location.function_name());
    throw exception;
}
