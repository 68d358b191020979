#pragma once
// The properties of a table ("TPROPERTY"): eight fields, then the name of the table's named object
// (its ":" written "_"). The name is written only.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTPropertyAttr : public VyTableAttr
{
public:
    explicit VyTPropertyAttr(VyStyle* owner) : VyTableAttr(owner, L"TPROPERTY") {}

    /** Writes nothing for a table without database or named object. */
    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** Reads the first eight fields in turn; the rest is ignored. */
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override;

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0x10452}, VyTableFieldKind::Object},
                                               {hs::ClassID{0xB631}, VyTableFieldKind::Number},
                                               {hs::ClassID{0xB683}, VyTableFieldKind::Integer},
                                               {hs::ClassID{0x10453}, VyTableFieldKind::Object},
                                               {hs::ClassID{0x10459}, VyTableFieldKind::Flag},
                                               {hs::ClassID{0x10454}, VyTableFieldKind::Object},
                                               {hs::ClassID{0x1045A}, VyTableFieldKind::Flag},
                                               {hs::ClassID{0x1040E}, VyTableFieldKind::Integer}};
};
