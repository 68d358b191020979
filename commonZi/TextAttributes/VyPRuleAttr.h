#pragma once
// The paragraph rule above or below ("PRULE"); two members share the key, told apart by the first
// field ("above" or "below").

#include "commonZi/TextAttributes/VyAttributes.h"

class VyPRuleAttr : public VyAttributes
{
public:
    VyPRuleAttr(VyStyle* owner, bool above);
    /** Takes a "PRULE" value whose first field names this member's rule. */
    bool TakeFromText(const std::wstring& key, const std::wstring& value) override;
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

private:
    bool above_;
};
