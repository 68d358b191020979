#pragma once
// The property sheet of departments.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 14: the common properties only, built for any item it is handed; editing
    follows the common rule. No filter fields, search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyDepartment : public ZelObjectProperty
{
public:
    ZelObjectPropertyDepartment();
    ~ZelObjectPropertyDepartment() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
};
