/*
 * Builds the diagnostic text of a tag value from its own fields alone, so no host object is needed
 * for it.
 */
#include "commonZi/KelTagInfo.h"

#include <string>

std::wstring KelTagInfo::GetDebugText() const
{
    return L"TagInfo\nName: " + name_ + L"\nHas Tag: " + std::to_wstring(hasTag_ ? 1 : 0) +
           L"\nHas Multipe Tag: " + std::to_wstring(hasMultipleTags_ ? 1 : 0) + L"\nIndex: " +
           std::to_wstring(index_) + L"\nObject Type: " + std::to_wstring(objectType_) + L"\nObject ID: " +
           std::to_wstring(objectId_) + L"\n\n";
}
