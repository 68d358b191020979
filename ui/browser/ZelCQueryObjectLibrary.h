#pragma once
// The query catalogue of libraries.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of libraries (object kind 8, subkey 0), fixed in the client. */
class ZelCQueryObjectLibrary : public ZelCQueryObject
{
public:
    ZelCQueryObjectLibrary();
    ~ZelCQueryObjectLibrary() override;

    /// "Library", translated at each call.
    std::wstring GetName() const override;
};
