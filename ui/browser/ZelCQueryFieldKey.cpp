/*
 * Adds a key group to an integer field; GetType still answers 1, as for a plain integer field.
 */
#include "ui/browser/ZelCQueryFieldKey.h"

#include <utility>

ZelCQueryFieldKey::ZelCQueryFieldKey(int id, std::wstring label, int keyGroup)
    : ZelCQueryFieldInteger(id, std::move(label)), keyGroup_(keyGroup)
{
}

ZelCQueryFieldKey::~ZelCQueryFieldKey() = default;

int ZelCQueryFieldKey::GetKeyGroup() const
{
    return keyGroup_;
}
