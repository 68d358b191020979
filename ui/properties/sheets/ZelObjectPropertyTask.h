#pragma once
// The property sheet of tasks.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 12: the common properties, then the name extension, generator, assigner,
    receptor, obsolete flag, observations, the four wanted and real dates, the four date-and-time
    texts of assignment, reception, confirmation and response (shown "%d/%m/%Y %H:%M"), the
    realization percent and the acceptance state. Once the common rule allows editing: the name,
    the name extension and the four date-and-time texts never; the obsolete flag by privilege 605.
    No filter fields, search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyTask : public ZelObjectProperty
{
public:
    ZelObjectPropertyTask();
    ~ZelObjectPropertyTask() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
};
