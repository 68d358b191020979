#pragma once
// The property sheet of users.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 13: the common properties, then the login name. Editing follows the common
    rule. No filter fields, search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyUser : public ZelObjectProperty
{
public:
    ZelObjectPropertyUser();
    ~ZelObjectPropertyUser() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
};
