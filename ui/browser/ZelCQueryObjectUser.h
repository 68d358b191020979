#pragma once
// The query catalogue of users.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of users (object kind 13, subkey 0), fixed in the client. */
class ZelCQueryObjectUser : public ZelCQueryObject
{
public:
    ZelCQueryObjectUser();
    ~ZelCQueryObjectUser() override;

    /// "User", translated at each call.
    std::wstring GetName() const override;
};
