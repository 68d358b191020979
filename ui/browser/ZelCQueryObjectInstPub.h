#pragma once
// The query catalogue of publication instances.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of publication instances (object kind 3, subkey 0), fixed in the client. */
class ZelCQueryObjectInstPub : public ZelCQueryObject
{
public:
    ZelCQueryObjectInstPub();
    ~ZelCQueryObjectInstPub() override;

    /// "Publication instance", translated at each call.
    std::wstring GetName() const override;
};
