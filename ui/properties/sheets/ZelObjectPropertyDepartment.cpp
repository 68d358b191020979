/*
 * Gives departments their kind number and title, and inherits the listing, editing rule and empty
 * search from the base.
 */
#include "ui/properties/sheets/ZelObjectPropertyDepartment.h"

#include "common/VyTranslations.h"

ZelObjectPropertyDepartment::ZelObjectPropertyDepartment() = default;

ZelObjectPropertyDepartment::~ZelObjectPropertyDepartment() = default;

int ZelObjectPropertyDepartment::GetKind() const
{
    return 14;
}

std::wstring ZelObjectPropertyDepartment::GetTitle() const
{
    return Translate(L"Deparment");
}
