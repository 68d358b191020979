#pragma once
// The query catalogue of the root publications.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of the root publications (object kind 1, subkey 0), fixed in the client. */
class ZelCQueryObjectPublication : public ZelCQueryObject
{
public:
    ZelCQueryObjectPublication();
    ~ZelCQueryObjectPublication() override;

    /// "Root publication", translated at each call.
    std::wstring GetName() const override;
};
