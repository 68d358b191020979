/*
 * Fills a catalogue of kind 16 from a fixed table when it is constructed.
 */
#include "ui/browser/ZelCQueryObjectBinary.h"

#include "common/VyTranslations.h"

ZelCQueryObjectBinary::ZelCQueryObjectBinary() : ZelCQueryObject(16)
{
    // Stage uses list kind 17, whose texts start with the file type's name. Listing id 6 before 5
    // has no effect on GetFields.
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Name", 's', 0},
        {3, L"Checked out by", 'c', 9},
        {4, L"File type", 'c', 13},
        {6, L"Stage", 'c', 17},
        {5, L"Current version", 'i', 0},
    });
}

ZelCQueryObjectBinary::~ZelCQueryObjectBinary() = default;

std::wstring ZelCQueryObjectBinary::GetName() const
{
    return Translate(L"Binaries");
}
