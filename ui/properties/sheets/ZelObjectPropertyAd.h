#pragma once
// The property sheet of adverts.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 9: the common properties, then ten fixed properties (code, units and sizes,
    file, observations, folio, colour, odd/even) and one text property "Ad.field_<i>" per custom
    field that the advert holds a value for, i being the definition's position in its CE's advert
    definitions (positions of definitions without a value are skipped, not renumbered). Editing
    follows the common rule. Seven fixed filter fields without table prefix, built by the
    constructor; no search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyAd : public ZelObjectProperty
{
public:
    /** Builds the filter fields. */
    ZelObjectPropertyAd();
    ~ZelObjectPropertyAd() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    void BuildFilterFields() override;
};
