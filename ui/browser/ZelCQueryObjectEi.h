#pragma once
// The query catalogue of editorial items.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of editorial items (object kind 6, subkey 0), fixed in the client. */
class ZelCQueryObjectEi : public ZelCQueryObject
{
public:
    ZelCQueryObjectEi();
    ~ZelCQueryObjectEi() override;

    /// "Information entity", translated at each call.
    std::wstring GetName() const override;
};
