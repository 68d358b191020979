#pragma once
// The query catalogue of tasks.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of tasks (object kind 12, subkey 0), fixed in the client. */
class ZelCQueryObjectTask : public ZelCQueryObject
{
public:
    ZelCQueryObjectTask();
    ~ZelCQueryObjectTask() override;

    /// "Task", translated at each call.
    std::wstring GetName() const override;
};
