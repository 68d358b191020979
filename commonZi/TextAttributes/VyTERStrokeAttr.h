#pragma once
// The right edge stroke of a table cell ("TERSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTERStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTERStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TERSTROKE") {}

    bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell, XERCES_CPP_NAMESPACE::DOMDocument* document,
                   XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteCellStroke(table, cell, kClasses, document, parent);
    }
    bool ApplyToCell(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b) override
    {
        return ApplyCellStroke(table, a, b, kClasses);
    }

private:
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB646},
                                                 hs::ClassID{0xB64E},
                                                 hs::ClassID{0xB64B},
                                                 hs::ClassID{0xB6A9},
                                                 hs::ClassID{0xB6BB},
                                                 hs::ClassID{0x10421},
                                                 hs::ClassID{0x10410},
                                                 hs::ClassID{0x10432}};
};
