#include "commonZi/Annotations/AnnotSideFilePath.h"

std::wstring AnnotSideFilePath(const std::wstring& documentPath)
{
    if (documentPath.empty())
        return {};
    const std::size_t slash = documentPath.rfind(L'/');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const std::size_t dot = documentPath.rfind(L'.');
    // A leading dot starts a hidden name, not an extension; "." and ".." have none either.
    const std::wstring_view name = std::wstring_view(documentPath).substr(nameStart);
    const bool hasExtension = dot != std::wstring::npos && dot > nameStart && name != L"..";
    return (hasExtension ? documentPath.substr(0, dot) : documentPath) + L".vyal";
}
