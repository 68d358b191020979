#pragma once
// The table-cell formatting container: the 13 cell attributes.

#include "commonZi/TextAttributes/VyStyle.h"

#include "host/tables/GridAddress.h"

#include <vector>

namespace hs {
class ITableModel;
}

class VyTableCellAttr;

/** Writes one cell's formatting and applies the values read from text to one cell. A value that
    does not read is logged and left out, key by key; the other keys still apply. Main thread only;
    not copyable. */
class VyTableCellStyle : public VyStyle
{
public:
    explicit VyTableCellStyle(hs::IDocument* context = nullptr);

    /** Every cell attribute writes the cell's value when it changed. True. */
    virtual bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell,
                           XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Every pending value applies to the cell at the grid address (a, b). True. */
    virtual bool ApplyToCell(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b);

private:
    void Add(std::unique_ptr<VyTableCellAttr> attribute);

    std::vector<VyTableCellAttr*> cellAttributes_;
};
