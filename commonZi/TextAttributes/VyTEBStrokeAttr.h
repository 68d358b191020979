#pragma once
// The bottom edge stroke of a table cell ("TEBSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTEBStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTEBStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TEBSTROKE") {}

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
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB648},
                                                 hs::ClassID{0xB650},
                                                 hs::ClassID{0xB64C},
                                                 hs::ClassID{0xB6AB},
                                                 hs::ClassID{0xB6BD},
                                                 hs::ClassID{0x10423},
                                                 hs::ClassID{0x10412},
                                                 hs::ClassID{0x10434}};
};
