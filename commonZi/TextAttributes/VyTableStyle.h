#pragma once
// The table formatting container: the 16 table attributes.

#include "commonZi/TextAttributes/VyStyle.h"

#include <vector>

namespace hs {
class ITableModel;
}

class VyTableAttr;

/** Writes a table's formatting and applies the values read from text to a table. A key may have
    been read several times (one value per row or column); each value applies in turn, and a value
    that does not read is logged and left out while the others still apply. Main thread only; not
    copyable. */
class VyTableStyle : public VyStyle
{
public:
    explicit VyTableStyle(hs::IDocument* context = nullptr);

    /** Every table attribute writes the table's value when it changed. True. */
    virtual bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                            XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Every value taken applies to the table, key by key in list order and value by value in the
        order read. True; the values stay. */
    virtual bool ApplyToTable(const hs::InterfacePtr<hs::ITableModel>& table);

private:
    void Add(std::unique_ptr<VyTableAttr> attribute);

    std::vector<VyTableAttr*> tableAttributes_;
};
