/*
 * Builds the image import exceptions on top of VyException and throws them with the caller's file,
 * line and function stamped on.
 */
#include "common/VyImportImageException.h"

VyImportImageException::VyImportImageException() : VyException(std::string()) {}

VyImportImageException::VyImportImageException(const std::wstring& message) : VyException(message) {}

void ThrowImportImageException(VyImportImageException exception, const VySourceLocation& location)
{
    exception.SetThrowSite(location.file_name(), static_cast<int>(location.line()), location.function_name());
    throw exception;
}
