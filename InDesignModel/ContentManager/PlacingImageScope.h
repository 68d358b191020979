#pragma once
// The session's placing-image flag, set for the lifetime of the object; its former value comes back
// on every way out, so a placement inside another (a page's files imported during a check-in) leaves
// the outer one still the system's own.

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"

class PlacingImageScope
{
public:
    PlacingImageScope() : utils_(QuerySessionModelUtils())
    {
        if (!utils_)
            return;
        wasPlacing_ = utils_->IsPlacingImage();
        utils_->SetPlacingImage(true);
    }
    ~PlacingImageScope()
    {
        if (utils_)
            utils_->SetPlacingImage(wasPlacing_);
    }
    PlacingImageScope(const PlacingImageScope&) = delete;
    PlacingImageScope& operator=(const PlacingImageScope&) = delete;

private:
    hs::InterfacePtr<IZelModelUtils> utils_;
    bool wasPlacing_ = false;
};
