#pragma once
// The query catalogue of folders.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of folders (object kind 10, subkey 0), fixed in the client. */
class ZelCQueryObjectFolder : public ZelCQueryObject
{
public:
    ZelCQueryObjectFolder();
    ~ZelCQueryObjectFolder() override;

    /// "Folder", translated at each call.
    std::wstring GetName() const override;
};
