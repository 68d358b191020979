#pragma once
// The model's merging flag held set for a scope.

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"

/**
    Sets the model utilities' merging flag for its lifetime, so that the model's document observers
    ignore the edits made meanwhile, and gives the former value back on every way out. Nothing
    without the model utilities. Main thread only; not copyable.
*/
class ZelMergingScope
{
public:
    ZelMergingScope() : utils_(QuerySessionModelUtils())
    {
        if (!utils_)
            return;
        wasMerging_ = utils_->IsMerging();
        utils_->SetMerging(true);
    }
    ~ZelMergingScope()
    {
        if (utils_)
            utils_->SetMerging(wasMerging_);
    }
    ZelMergingScope(const ZelMergingScope&) = delete;
    ZelMergingScope& operator=(const ZelMergingScope&) = delete;

private:
    hs::InterfacePtr<IZelModelUtils> utils_;
    bool wasMerging_ = false;
};
