/*
 * Fills a catalogue of kind 2 from a fixed table when it is constructed.
 */
#include "ui/browser/ZelCQueryObjectInstanceGroup.h"

#include "common/VyTranslations.h"

ZelCQueryObjectInstanceGroup::ZelCQueryObjectInstanceGroup() : ZelCQueryObject(2)
{
    // Stage uses list kind 0, so its texts start with the CE's name. Publication ID is a key field
    // of group 3, but its type code is still integer.
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Publication ID", 'k', 3},
        {3, L"Name", 's', 0},
        {4, L"Date", 'd', 0},
        {5, L"Is a template", 'b', 0},
        {6, L"Stage", 'c', 0},
        {7, L"Final date", 'd', 0},
        {8, L"Indicative priority", 'i', 0},
    });
}

ZelCQueryObjectInstanceGroup::~ZelCQueryObjectInstanceGroup() = default;

std::wstring ZelCQueryObjectInstanceGroup::GetName() const
{
    return Translate(L"Instance Group");
}
