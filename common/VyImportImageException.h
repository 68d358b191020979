#pragma once
// Exception of placing an image file into a document.

#include "common/VyException.h"

// Thrown when an image cannot be imported; the message, when there is one, names the file.
struct VyImportImageException : virtual VyException {
    // An empty message and the family's default values.
    VyImportImageException();
    // The wide message is converted to UTF-8; a lone surrogate becomes U+FFFD.
    explicit VyImportImageException(const std::wstring& message);
    ~VyImportImageException() override = default;
};

// Stamps the caller's source location on the exception and throws a copy of it.
[[noreturn]] void ThrowImportImageException(VyImportImageException exception,
                                            const VySourceLocation& location = VySourceLocation::current());
