#pragma once
// One publication-instance stage of a configuration unit.

#include "session/ZelStageData.h"

/** A publication-instance stage of a configuration unit (id, name, elements 2 and 3 of its row). */
class ZelIPStageData : public ZelStageData
{
public:
    using ZelStageData::ZelStageData;
};
