#pragma once
// The query catalogue of forward pages.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of forward pages (the page rows with a plain integer "Number of inks") (object kind 11, subkey 0), fixed in the client. */
class ZelCQueryObjectPageADelete : public ZelCQueryObject
{
public:
    ZelCQueryObjectPageADelete();
    ~ZelCQueryObjectPageADelete() override;

    /// "Forward pages", translated at each call.
    std::wstring GetName() const override;
};
