#pragma once
// The base of the table keys whose value is one layout of table-wide attributes: each key gives
// its layout, what to write when some attribute is missing, where colour texts are made and how
// its value is read.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTableLayoutAttr : public VyTableAttr
{
protected:
    /** Where colour texts are made: in the context's document or in the attribute's own. */
    enum class Colours { Context, Own };

public:
    VyTableLayoutAttr(VyStyle* owner, const wchar_t* key, VyTableLayout layout, Missing missing, Colours colours,
                      VyReadRule rule)
        : VyTableAttr(owner, key), layout_(layout), missing_(missing), colours_(colours), rule_(rule)
    {
    }

    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteTableLayout(table, layout_, missing_, colours_ == Colours::Context ? GetContextDocument() : GetDocument(),
                                document, parent);
    }
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override
    {
        return ApplyTableLayout(table, value, layout_, rule_);
    }

private:
    VyTableLayout layout_;
    Missing missing_;
    Colours colours_;
    VyReadRule rule_;
};
