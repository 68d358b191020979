#pragma once
// The session's placing-image flag, set for the lifetime of the object and cleared on every way out.

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"

class PlacingImageScope
{
public:
    PlacingImageScope() : utils_(QuerySessionModelUtils())
    {
        if (utils_)
            utils_->SetPlacingImage(true);
    }
    ~PlacingImageScope()
    {
        if (utils_)
            utils_->SetPlacingImage(false);
    }
    PlacingImageScope(const PlacingImageScope&) = delete;
    PlacingImageScope& operator=(const PlacingImageScope&) = delete;

private:
    hs::InterfacePtr<IZelModelUtils> utils_;
};
