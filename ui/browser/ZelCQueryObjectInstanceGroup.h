#pragma once
// The query catalogue of instance groups.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of instance groups (object kind 2, subkey 0), fixed in the client. */
class ZelCQueryObjectInstanceGroup : public ZelCQueryObject
{
public:
    ZelCQueryObjectInstanceGroup();
    ~ZelCQueryObjectInstanceGroup() override;

    /// "Instance Group", translated at each call.
    std::wstring GetName() const override;
};
