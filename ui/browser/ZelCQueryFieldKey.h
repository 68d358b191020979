#pragma once
// An identifier or reference column of a query catalogue.

#include "ui/browser/ZelCQueryFieldInteger.h"

/** An integer field (type code 1, no choices) that also keeps the key group its catalogue gave it;
    nothing reads the group beyond keeping it. */
class ZelCQueryFieldKey : public ZelCQueryFieldInteger
{
public:
    ZelCQueryFieldKey(int id, std::wstring label, int keyGroup);
    ~ZelCQueryFieldKey() override;

    int GetKeyGroup() const;

private:
    int keyGroup_;
};
