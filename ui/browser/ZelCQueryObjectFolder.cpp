/*
 * Fills a catalogue of kind 10 from a fixed table; its ID is a plain integer field, without a key
 * group.
 */
#include "ui/browser/ZelCQueryObjectFolder.h"

#include "common/VyTranslations.h"

ZelCQueryObjectFolder::ZelCQueryObjectFolder() : ZelCQueryObject(10)
{
    AddFixedFields({
        {1, L"ID", 'i', 0},
        {2, L"Name", 's', 0},
    });
}

ZelCQueryObjectFolder::~ZelCQueryObjectFolder() = default;

std::wstring ZelCQueryObjectFolder::GetName() const
{
    return Translate(L"Folder");
}
