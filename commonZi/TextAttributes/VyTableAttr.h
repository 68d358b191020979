#pragma once
// The base of the table attributes: one key written from a host table and applied to the whole
// table, to one row or to one column. A key may be taken several times (one value per row or
// column); every value taken is kept, in order.

#include "commonZi/TextAttributes/VyAttributes.h"
#include "commonZi/TextAttributes/VyTableFields.h"

#include <functional>
#include <vector>

namespace hs {
class ITableModel;
}

/** Main thread only. The table comes with each call; the source is not used. */
class VyTableAttr : public VyAttributes
{
public:
    using VyAttributes::VyAttributes;

    /** Forgets the known value, the pending flag and every value taken. */
    void Reset() override;
    /** Takes a value of the key: it becomes the known value and is appended to the values. */
    bool TakeFromText(const std::wstring& key, const std::wstring& value) override;

    /** Renders the table's attributes of the key and writes them as Write does (true when an
        instruction was appended). Here: writes the current text as it is. */
    virtual bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                            XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Applies one value to the table; false when nothing was applied. A field that does not
        read raises std::bad_cast before anything is applied. Here: nothing, false. */
    virtual bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value);
    /** When pending, applies every value taken, in order, each on its own copy, whatever each
        gives; returns the pending flag. The values and the flag stay. */
    virtual bool ApplyToTable(const hs::InterfacePtr<hs::ITableModel>& table);

    const std::vector<std::wstring>& GetValues() const { return values_; }

protected:
    /** Writes the table-wide attributes of the layout: all or nothing, or with every attribute the
        table does not report holding its place (nothing when it reports none). */
    enum class Missing { WriteNothing, HoldPlace };
    bool WriteTableLayout(const hs::InterfacePtr<hs::ITableModel>& table, VyTableLayout layout, Missing missing,
                          hs::IDocument* colourDocument, XERCES_CPP_NAMESPACE::DOMDocument* document,
                          XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Reads the value by the layout and applies it to the whole table. */
    bool ApplyTableLayout(const hs::InterfacePtr<hs::ITableModel>& table, const std::wstring& value, VyTableLayout layout,
                          VyReadRule rule);

    /** Writes "index:" and the row's (or column's) attributes of the layout, all or nothing. */
    enum class Line { Row, Column };
    bool WriteLine(const hs::InterfacePtr<hs::ITableModel>& table, Line line, hs::int32 index, VyTableLayout layout,
                   XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Writes every row (or column) from 0 with writeOne, up to the first whose attributes are
        missing; true when each one wrote, also for a table without rows. */
    bool WriteLines(const hs::InterfacePtr<hs::ITableModel>& table, Line line, const std::function<bool(hs::int32)>& writeOne);
    /** Reads "index:" and the layout by position (objects made in `order`) and applies them to that
        one row (or column). */
    bool ApplyLine(const hs::InterfacePtr<hs::ITableModel>& table, Line line, const std::wstring& value, VyTableLayout layout,
                   std::span<const std::size_t> order = {});

private:
    std::vector<std::wstring> values_;
};
