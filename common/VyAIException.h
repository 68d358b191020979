#pragma once
// Exception of the image-caption client of the AI service.

#include "common/VyException.h"

// Thrown when the AI service's set-up is unusable or a call to the service fails.
struct VyAIException : virtual VyException {
    explicit VyAIException(std::string message);
    ~VyAIException() override = default;
};

// Stamps the caller's source location on the exception and throws a copy of it.
[[noreturn]] void ThrowAIException(VyAIException exception,
                                   const VySourceLocation& location = VySourceLocation::current());
