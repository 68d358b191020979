#pragma once
// The property sheet of binaries (assets of the image store).

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 16: the common properties, then who has the binary checked out and its file
    name (both read-only), the file type (only when the server has file types; reload on change, so
    that the panel rebuilds the stage choices after a change) and the stage (only when the file type
    has stages). Once the common rule allows editing, the stage needs privilege 1129 and the file
    type 1130. No filter fields, search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyBinary : public ZelObjectProperty
{
public:
    ZelObjectPropertyBinary();
    ~ZelObjectPropertyBinary() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
};
