/*
 * Turns a kind 16 server row into an item, at construction and again when a later object of that
 * kind updates it, and derives the extension from the stored name on request.
 */
#include "ui/browser/ZelItemBinary.h"

#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemBinary::ZelItemBinary(const SOBase& object) : ZelItem(16)
{
    UpdateFromServerObject(object);
}

ZelItemBinary::~ZelItemBinary() = default;

void ZelItemBinary::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.checkedOutBy = row.GetString(8);
    data_.fileName = row.GetString(5);
    data_.thumbnailFileName = row.GetString(9);
    data_.previewFileName = row.GetString(10);
    data_.stageId = row.GetInt(14);
    data_.fileTypeId = row.GetInt(15);
    name_ = row.GetString(3);
    SetAuxData(row.GetArray(7));
}

std::wstring ZelItemBinary::GetFileExtension() const
{
    std::wstring component = data_.fileName;
    const std::size_t separator = component.find_last_of(L"\\/");
    if (separator != std::wstring::npos)
        component.erase(0, separator + 1);
    component = component.substr(0, component.find(L':'));
    const std::size_t dot = component.rfind(L'.');
    // The last dot of ".." is at index 1, so the test for index 0 misses it and the name needs its
    // own check. For "a\b.tar.gz:x" the component shrinks to "b.tar.gz" and the result is "gz".
    if (dot == std::wstring::npos || dot == 0 || component == L"..")
        return {};
    return component.substr(dot + 1);
}
