#pragma once
// A query field whose values are a yes/no.

#include "ui/browser/ZelCQueryField.h"

/** A query field of type code 3; offers no choices. */
class ZelCQueryFieldBool : public ZelCQueryField
{
public:
    ZelCQueryFieldBool(int id, std::wstring label);
    ~ZelCQueryFieldBool() override;
};
