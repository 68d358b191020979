#pragma once
// One stage of a binary file type.

#include "session/ZelIdNameData.h"

/**
    A stage of a binary file type: id, name, the ints of elements 2 and 3 of its row, the flag of
    element 5, the int of element 4 and the flag of element 6, kept as read.
*/
class ZelBinaryStageData : public ZelIdNameData
{
public:
    ZelBinaryStageData() = default;
    ZelBinaryStageData(int id, std::wstring name, int value2, int value3, bool flag5, int value4, bool flag6)
        : ZelIdNameData(id, std::move(name)), value2_(value2), value3_(value3), flag5_(flag5),
          value4_(value4), flag6_(flag6)
    {}

    int GetValue2() const { return value2_; }
    int GetValue3() const { return value3_; }
    bool GetFlag5() const { return flag5_; }
    int GetValue4() const { return value4_; }
    bool GetFlag6() const { return flag6_; }

private:
    int value2_ = 0;
    int value3_ = 0;
    bool flag5_ = false;
    int value4_ = 0;
    bool flag6_ = false;
};
