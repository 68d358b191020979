#pragma once
// The item display of binaries (kind 16).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows binaries; no popup-menu action. */
class ZelItemDisplayBinaries final : public ZelItemDisplay
{
};
