#pragma once
// The query catalogue of pages.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of pages (object kind 5, subkey 0), fixed in the client. */
class ZelCQueryObjectPage : public ZelCQueryObject
{
public:
    ZelCQueryObjectPage();
    ~ZelCQueryObjectPage() override;

    /// "Pages", translated at each call.
    std::wstring GetName() const override;

    /// The page rows in order; the forward-pages catalogue has "Number of inks" as a plain integer.
    static std::vector<FixedField> Rows(bool inksAsChoice);
};
