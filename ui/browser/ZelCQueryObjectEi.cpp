/*
 * Fills a catalogue of kind 6 from a fixed table when it is constructed.
 */
#include "ui/browser/ZelCQueryObjectEi.h"

#include "common/VyTranslations.h"

ZelCQueryObjectEi::ZelCQueryObjectEi() : ZelCQueryObject(6)
{
    // Ids are neither in order nor without gaps (19 and 20 are absent), so a new row needs an id
    // not yet used, or it replaces the earlier field. Ids 4, 11 and 21 all take their choices from
    // the user list, kind 9.
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Name", 's', 0},
        {3, L"Stage", 'c', 8},
        {4, L"Checked out layout by", 'c', 9},
        {5, L"Observations", 's', 0},
        {11, L"Created by", 'c', 9},
        {6, L"Class", 'c', 10},
        {7, L"Publication instance", 'k', 3},
        {18, L"Document", 'k', 2},
        {8, L"Flow", 'i', 0},
        {9, L"Session", 'i', 0},
        {10, L"Last check in date", 'd', 0},
        {12, L"Creation date", 'd', 0},
        {13, L"Function object", 'i', 0},
        {14, L"Page", 'i', 0},
        {15, L"XML schema", 'c', 3},
        {16, L"Content", 'i', 0},
        {17, L"Contents sequence", 'i', 0},
        {21, L"Checked out content by", 'c', 9},
    });
}

ZelCQueryObjectEi::~ZelCQueryObjectEi() = default;

std::wstring ZelCQueryObjectEi::GetName() const
{
    return Translate(L"Information entity");
}
