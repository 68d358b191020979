#pragma once
// The property sheet of sketches.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 18: the common properties, then the owner's name. The sketch's name may be
    edited by a user with privilege 1103 or by its owner, whatever privilege 1007 says; everything
    else follows the common rule. No filter fields, search or import. Main thread only; not
    copyable.
*/
class ZelObjectPropertySketch : public ZelObjectProperty
{
public:
    ZelObjectPropertySketch();
    ~ZelObjectPropertySketch() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
};
