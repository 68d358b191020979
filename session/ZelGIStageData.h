#pragma once
// One instance-group stage of a configuration unit.

#include "session/ZelStageData.h"

/**
    An instance-group stage of a configuration unit: id, name, elements 2 and 3 of its row and the
    flag of element 4, kept as read.
*/
class ZelGIStageData : public ZelStageData
{
public:
    ZelGIStageData() = default;
    ZelGIStageData(int id, std::wstring name, int value2, int value3, bool flag4)
        : ZelStageData(id, std::move(name), value2, value3), flag4_(flag4)
    {}

    bool GetFlag4() const { return flag4_; }

private:
    bool flag4_ = false;
};
