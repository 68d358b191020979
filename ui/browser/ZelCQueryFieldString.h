#pragma once
// A query field whose values are a text.

#include "ui/browser/ZelCQueryField.h"

/** A query field of type code 0; offers no choices. */
class ZelCQueryFieldString : public ZelCQueryField
{
public:
    ZelCQueryFieldString(int id, std::wstring label);
    ~ZelCQueryFieldString() override;
};
