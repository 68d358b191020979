/*
 * Fills a catalogue of kind 3 from a fixed table when it is constructed.
 */
#include "ui/browser/ZelCQueryObjectInstPub.h"

#include "common/VyTranslations.h"

ZelCQueryObjectInstPub::ZelCQueryObjectInstPub() : ZelCQueryObject(3)
{
    // Stage uses list kind 1, whose texts start with the CE's name. Transformation and Flat plan
    // type use kinds 2 and 4, for which GetChoices adds nothing. Ids jump from 11 to 23.
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Name", 's', 0},
        {3, L"Identity code", 's', 0},
        {4, L"Observations", 's', 0},
        {5, L"Stage", 'c', 1},
        {6, L"Instance ID", 'i', 0},
        {7, L"Indicative priority", 'i', 0},
        {8, L"Transformation", 'c', 2},
        {9, L"XML schema", 'c', 3},
        {10, L"Content", 'i', 0},
        {11, L"Flat plan type", 'c', 4},
        {23, L"Create user", 'c', 9},
    });
}

ZelCQueryObjectInstPub::~ZelCQueryObjectInstPub() = default;

std::wstring ZelCQueryObjectInstPub::GetName() const
{
    return Translate(L"Publication instance");
}
