#include "common/VyImportImageException.h"

VyImportImageException::VyImportImageException(const std::wstring& message) : VyException(message) {}

void ThrowImportImageException(VyImportImageException exception, const std::source_location& location)
{
    exception.SetThrowSite(location.file_name(), static_cast<int>(location.line()), location.function_name());
    throw exception;
}
