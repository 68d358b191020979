#pragma once
// The fields that every workflow stage of a configuration unit begins with.

#include "session/ZelIdNameData.h"

/**
    The common start of the stage records of a configuration unit (editorial items, publication
    instances, instance groups, function objects): id, name and two further values of the server's
    stage row (elements 2 and 3), kept as read.
*/
class ZelStageData : public ZelIdNameData
{
public:
    ZelStageData() = default;
    ZelStageData(int id, std::wstring name, int value2, int value3)
        : ZelIdNameData(id, std::move(name)), value2_(value2), value3_(value3)
    {}

    int GetValue2() const { return value2_; }
    int GetValue3() const { return value3_; }

private:
    int value2_ = 0;
    int value3_ = 0;
};
