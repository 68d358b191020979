/*
 * Accepts a value only under the attribute's own key; otherwise returns false and takes nothing.
 */
#include "commonZi/TextAttributes/VyKeyedAttributes.h"

bool VyKeyedAttributes::TakeFromText(const std::wstring& key, const std::wstring& value)
{
    if (key != GetKey())
        return false;
    TakeValue(value);
    return true;
}
