/*
 * Gives folders their kind number and title, and overrides the listing with an empty body so that
 * not even the base's common properties appear.
 */
#include "ui/properties/sheets/ZelObjectPropertyFolder.h"

#include "common/VyTranslations.h"

ZelObjectPropertyFolder::ZelObjectPropertyFolder() = default;

ZelObjectPropertyFolder::~ZelObjectPropertyFolder() = default;

int ZelObjectPropertyFolder::GetKind() const
{
    return 10;
}

std::wstring ZelObjectPropertyFolder::GetTitle() const
{
    return Translate(L"Folder");
}

void ZelObjectPropertyFolder::GetItemProperties(std::vector<ZelProperty>&, const ZelItem*) const
{
}
