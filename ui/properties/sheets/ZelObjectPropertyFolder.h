#pragma once
// The property sheet of folders.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 10: a folder shows no properties (an empty panel). No filter fields, search or
    import. Main thread only; not copyable.
*/
class ZelObjectPropertyFolder : public ZelObjectProperty
{
public:
    ZelObjectPropertyFolder();
    ~ZelObjectPropertyFolder() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    /** Adds nothing. */
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
};
