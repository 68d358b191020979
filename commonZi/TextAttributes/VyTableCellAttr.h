#pragma once
// The base of the table-cell attributes: one key written from one cell of a host table and
// applied to one cell.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"
#include "commonZi/TextAttributes/VyTableFields.h"
#include "host/tables/GridAddress.h"

namespace hs {
class ITableModel;
}

/** Main thread only. The table comes with each call; the source is not used. Writing is all or
    nothing per key: a cell that lacks one attribute of the key's layout writes nothing. Applying
    leaves the known value and the pending flag as they are. */
class VyTableCellAttr : public VyKeyedAttributes
{
public:
    using VyKeyedAttributes::VyKeyedAttributes;

    /** Renders the cell's attributes of the key and writes them as Write does (true when an
        instruction was appended). Here: writes the current text as it is. */
    virtual bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell,
                           XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Applies the known value to the cell at the grid address (a, b); returns the pending flag.
        Without a pending value nothing is made; without the table's apply interface nothing is
        applied. A field that does not read raises std::bad_cast before anything is applied. Here:
        nothing, false. */
    virtual bool ApplyToCell(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b);

protected:
    bool WriteCellLayout(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell, VyTableLayout layout,
                         XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);
    bool ApplyCellLayout(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b, VyTableLayout layout,
                         VyReadRule rule);
};
