#pragma once
// The property sheet of publication instances.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 3: the common properties with the observations, then the stage (left out
    when the instance's CE has no publication-instance stages), schema, the three name generators
    (document names, left out without one; PDF names and page information, always present),
    identity code, flat-plan type, styles name, closing date and user, track changes, advert
    notification, price, folio numbering, last page before first and dummy layout.

    Editing, once the common rule allows it: the stage by privilege 24, track changes 1086,
    channels 1093, price 1105, folio numbering 1108 and dummy layout 1136 (each in the instance's CE
    and privilege group); styles name, closing date and user and identity code never; everything
    else as the common rule. No filter fields, search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyPublicationInstance : public ZelObjectProperty
{
public:
    ZelObjectPropertyPublicationInstance();
    ~ZelObjectPropertyPublicationInstance() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
    bool HasObservations() const override;
};
