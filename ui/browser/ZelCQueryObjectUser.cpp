/*
 * Declares three fixed fields for kind 13. The ID has the pair 'c', 9 that the task catalogue
 * gives its "User" and "Assigner".
 */
#include "ui/browser/ZelCQueryObjectUser.h"

#include "common/VyTranslations.h"

ZelCQueryObjectUser::ZelCQueryObjectUser() : ZelCQueryObject(13)
{
    AddFixedFields({
        {1, L"ID", 'c', 9},
        {2, L"Login", 's', 0},
        {3, L"Name", 's', 0},
    });
}

ZelCQueryObjectUser::~ZelCQueryObjectUser() = default;

std::wstring ZelCQueryObjectUser::GetName() const
{
    return Translate(L"User");
}
