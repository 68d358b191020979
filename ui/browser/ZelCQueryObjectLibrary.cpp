/*
 * Fills a catalogue of kind 8 from a fixed table of two fields, a key and a text, when it is
 * constructed.
 */
#include "ui/browser/ZelCQueryObjectLibrary.h"

#include "common/VyTranslations.h"

ZelCQueryObjectLibrary::ZelCQueryObjectLibrary() : ZelCQueryObject(8)
{
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Name", 's', 0},
    });
}

ZelCQueryObjectLibrary::~ZelCQueryObjectLibrary() = default;

std::wstring ZelCQueryObjectLibrary::GetName() const
{
    return Translate(L"Library");
}
