#pragma once
// One editorial-item stage of a configuration unit.

#include "session/ZelStageData.h"

/** An editorial-item stage of a configuration unit (id, name, elements 2 and 3 of its row). */
class ZelEiStageData : public ZelStageData
{
public:
    using ZelStageData::ZelStageData;
};
