#pragma once
// The property sheet of pages.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 5: the common properties, the document name, template and stage (the valid
    next stages of the page's configuration unit by stage order) and the page's layout values.
    Without privilege 1007 everything is read-only; the stage follows privilege 104 and is read-only
    while one of the page's blocking values is set. No filter fields and no search.
*/
class ZelObjectPropertyPage : public ZelObjectProperty
{
public:
    ZelObjectPropertyPage();
    ~ZelObjectPropertyPage() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
};
