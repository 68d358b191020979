#pragma once
// The property sheet of publications.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 1: the common properties, then the document-styles name (read-only) and the
    short name. No filter fields, search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyPublication : public ZelObjectProperty
{
public:
    ZelObjectPropertyPublication();
    ~ZelObjectPropertyPublication() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
};
