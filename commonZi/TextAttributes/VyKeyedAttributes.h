#pragma once
// The key-matching take that most attributes share.

#include "commonZi/TextAttributes/VyAttributes.h"

/** Takes a value when the key equals the attribute's key (whole text, case-sensitive). */
class VyKeyedAttributes : public VyAttributes
{
public:
    using VyAttributes::VyAttributes;
    bool TakeFromText(const std::wstring& key, const std::wstring& value) override;
};
