#pragma once
// The item display of users (kind 13).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows users; no popup-menu action. */
class ZelItemDisplayUser final : public ZelItemDisplay
{
};
