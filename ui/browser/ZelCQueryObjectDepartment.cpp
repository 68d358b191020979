/*
 * Fills a catalogue of kind 14 from a fixed table of two fields, a key and a text, when it is
 * constructed.
 */
#include "ui/browser/ZelCQueryObjectDepartment.h"

#include "common/VyTranslations.h"

ZelCQueryObjectDepartment::ZelCQueryObjectDepartment() : ZelCQueryObject(14)
{
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Name", 's', 0},
    });
}

ZelCQueryObjectDepartment::~ZelCQueryObjectDepartment() = default;

std::wstring ZelCQueryObjectDepartment::GetName() const
{
    return Translate(L"Departments");
}
