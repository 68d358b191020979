/*
 * Gives the base class object kind 1 and three fixed fields at construction; the name is looked up
 * on request, not stored.
 */
#include "ui/browser/ZelCQueryObjectPublication.h"

#include "common/VyTranslations.h"

ZelCQueryObjectPublication::ZelCQueryObjectPublication() : ZelCQueryObject(1)
{
    AddFixedFields({
        {1, L"ID", 'k', 0},
        {2, L"Name", 's', 0},
        {3, L"Structural configuration ID", 'i', 0},
    });
}

ZelCQueryObjectPublication::~ZelCQueryObjectPublication() = default;

std::wstring ZelCQueryObjectPublication::GetName() const
{
    return Translate(L"Root publication");
}
