#pragma once
// The property sheet of editorial items.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 6: the common properties, then class, stage and schema from the item's
    configuration unit (only a stage placeholder in CE 0) and the server-maintained values, which
    are read-only. Channels follow privilege 1093 and the stage privilege 1100 of the item's stage,
    whatever privilege 1007 says. Ten fixed filter fields and one per visible auxiliary-data
    definition of the server (fetched once, when the sheet is made); searches with the EI search
    command.
*/
class ZelObjectPropertyEI : public ZelObjectProperty
{
public:
    /** Builds the filter fields (one definitions command to the server). */
    ZelObjectPropertyEI();
    ~ZelObjectPropertyEI() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list) override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    void BuildFilterFields() override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;

    /** The key of the auxiliary-data filter fields. */
    static constexpr const char* kAuxDataFilterKey = "ei.AUXDATA";
};
