#pragma once
// The property sheet of instance groups.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 2: the common properties, then the wanted dates, the stage (left out when the
    group's CE has no instance-group stages), the template and manual-numbering flags, the copy
    number and the document-styles name. The template flag and the styles name are read-only; the
    stage needs privilege 19, manual numbering 1106 and the copy number 1107 with manual numbering
    on, each in the group's CE and privilege group. No filter fields, search or import. Main thread
    only; not copyable.
*/
class ZelObjectPropertyGroupInstance : public ZelObjectProperty
{
public:
    ZelObjectPropertyGroupInstance();
    ~ZelObjectPropertyGroupInstance() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
};
