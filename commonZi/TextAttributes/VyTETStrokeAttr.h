#pragma once
// The top edge stroke of a table cell ("TETSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTETStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTETStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TETSTROKE") {}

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
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB647},
                                                 hs::ClassID{0xB64F},
                                                 hs::ClassID{0xB64A},
                                                 hs::ClassID{0xB6AA},
                                                 hs::ClassID{0xB6BC},
                                                 hs::ClassID{0x10422},
                                                 hs::ClassID{0x10411},
                                                 hs::ClassID{0x10433}};
};
