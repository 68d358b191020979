#pragma once
// A query field whose values are integers.

#include "ui/browser/ZelCQueryField.h"

/** A query field of type code 1; offers no choices. */
class ZelCQueryFieldInteger : public ZelCQueryField
{
public:
    ZelCQueryFieldInteger(int id, std::wstring label);
    ~ZelCQueryFieldInteger() override;
};
