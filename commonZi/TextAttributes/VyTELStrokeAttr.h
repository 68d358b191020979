#pragma once
// The left edge stroke of a table cell ("TELSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTELStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTELStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TELSTROKE") {}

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
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB645},
                                                 hs::ClassID{0xB64D},
                                                 hs::ClassID{0xB649},
                                                 hs::ClassID{0xB6A8},
                                                 hs::ClassID{0xB6BA},
                                                 hs::ClassID{0x10420},
                                                 hs::ClassID{0x1040F},
                                                 hs::ClassID{0x10431}};
};
