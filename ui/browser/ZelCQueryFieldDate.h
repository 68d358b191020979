#pragma once
// A query field whose values are a date.

#include "ui/browser/ZelCQueryField.h"

/** A query field of type code 4; offers no choices. */
class ZelCQueryFieldDate : public ZelCQueryField
{
public:
    ZelCQueryFieldDate(int id, std::wstring label);
    ~ZelCQueryFieldDate() override;
};
