/*
 * Fills a catalogue of kind 4 from a fixed table; the name and type id given to the constructor
 * are only stored and do not change the fields, so catalogues of different types differ just in
 * GetName and GetSubkey.
 */
#include "ui/browser/ZelCQueryObjectObjFunc.h"

#include <utility>

ZelCQueryObjectObjFunc::ZelCQueryObjectObjFunc(std::wstring name, int typeId) : ZelCQueryObject(4), name_(std::move(name)), typeId_(typeId)
{
    // Stage uses list kind 6, for which GetChoices adds nothing, while Class (kind 5) and XML
    // schema (kind 3) take theirs from the global data.
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Name", 's', 0},
        {3, L"Class", 'c', 5},
        {4, L"Observations", 's', 0},
        {5, L"Object ID", 'i', 0},
        {6, L"Color", 'i', 0},
        {7, L"Publication instance ID", 'i', 0},
        {8, L"Stage", 'c', 6},
        {9, L"Indicative priority", 'i', 0},
        {10, L"Parent", 'i', 0},
        {11, L"Level", 'i', 0},
        {12, L"Structural configuration ID", 'i', 0},
        {13, L"XML schema", 'c', 3},
        {14, L"Content", 'i', 0},
        {15, L"Contents sequence", 'i', 0},
    });
}

ZelCQueryObjectObjFunc::~ZelCQueryObjectObjFunc() = default;

std::wstring ZelCQueryObjectObjFunc::GetName() const
{
    return name_;
}

int ZelCQueryObjectObjFunc::GetSubkey() const
{
    return typeId_;
}
