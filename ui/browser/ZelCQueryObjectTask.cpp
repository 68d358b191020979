/*
 * Hands the base class object kind 12 and the fixed list of task fields at construction.
 */
#include "ui/browser/ZelCQueryObjectTask.h"

#include "common/VyTranslations.h"

ZelCQueryObjectTask::ZelCQueryObjectTask() : ZelCQueryObject(12)
{
    // Field numbers do not follow the list order: 22 stands before 21. "Final date" (9 and 13) and
    // "Name extension" (18 and 19) each appear twice, so a field can be told apart by its number
    // but not by its label.
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Action", 'c', 11},
        {3, L"User", 'c', 9},
        {4, L"Group", 'c', 12},
        {5, L"Assigner", 'c', 9},
        {6, L"Name", 's', 0},
        {7, L"Observation", 's', 0},
        {8, L"Wanted initial date", 'd', 0},
        {9, L"Final date", 'd', 0},
        {10, L"Realization percent", 'i', 0},
        {11, L"Real priority", 'i', 0},
        {12, L"Initial date", 'd', 0},
        {13, L"Final date", 'd', 0},
        {14, L"Assignation date", 'd', 0},
        {15, L"Reception date", 'd', 0},
        {16, L"Confirmation date", 'd', 0},
        {17, L"Acceptation or rejection date", 'd', 0},
        {18, L"Name extension", 's', 0},
        {19, L"Name extension", 's', 0},
        {20, L"Is obsolete", 'b', 0},
        {22, L"Instance publication", 'i', 0},
        {21, L"Accepted", 'c', 16},
        {23, L"User observation", 'b', 0},
    });
}

ZelCQueryObjectTask::~ZelCQueryObjectTask() = default;

std::wstring ZelCQueryObjectTask::GetName() const
{
    return Translate(L"Task");
}
