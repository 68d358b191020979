#pragma once
// The query catalogue of binaries.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of binaries (object kind 16, subkey 0), fixed in the client. */
class ZelCQueryObjectBinary : public ZelCQueryObject
{
public:
    ZelCQueryObjectBinary();
    ~ZelCQueryObjectBinary() override;

    /// "Binaries", translated at each call.
    std::wstring GetName() const override;
};
