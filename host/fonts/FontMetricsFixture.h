#pragma once
// Test API: the vertical metrics of the stand-in's faces.

#include "host/base/HostTypes.h"

namespace hs {

// Sets the ascent and the descent of every face's instances, in ems of the size, for instances
// asked after the call, in place of the faces' own; ResetFontVerticalMetrics gives the faces'
// own back. A face whose metrics add up to 0 is a fixture of its own: the host's fonts never have
// it.
void SetFontVerticalMetrics(PMReal ascentEms, PMReal descentEms);
void ResetFontVerticalMetrics();

}  // namespace hs
