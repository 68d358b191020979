#pragma once
// One function-object type of the server with its names.

#include <array>
#include <vector>

#include "session/ZelIdNameData.h"

/**
    A function-object type: id, name, elements 2, 3 and 5 of the type's row and one ObjFuncName per
    row of its name list (element 4), in the server's order.
*/
class ZelObjFuncTypeData : public ZelIdNameData
{
public:
    /**
        One row of a type's name list: id, name, the text of element 2, the five ints of elements 3
        to 7, the flag of element 8 and the int of element 11, kept as read.
    */
    class ObjFuncName : public ZelIdNameData
    {
    public:
        ObjFuncName() = default;
        ObjFuncName(int id, std::wstring name, std::wstring text2, std::array<int, 5> values3To7, bool flag8,
                    int value11)
            : ZelIdNameData(id, std::move(name)), text2_(std::move(text2)), values3To7_(values3To7),
              flag8_(flag8), value11_(value11)
        {}

        const std::wstring& GetText2() const { return text2_; }
        const std::array<int, 5>& GetValues3To7() const { return values3To7_; }
        bool GetFlag8() const { return flag8_; }
        int GetValue11() const { return value11_; }

    private:
        std::wstring text2_;
        std::array<int, 5> values3To7_{};
        bool flag8_ = false;
        int value11_ = 0;
    };

    ZelObjFuncTypeData() = default;
    ZelObjFuncTypeData(int id, std::wstring name, int value2, int value3, int value5,
                       std::vector<ObjFuncName> names)
        : ZelIdNameData(id, std::move(name)), value2_(value2), value3_(value3), value5_(value5),
          names_(std::move(names))
    {}

    int GetValue2() const { return value2_; }
    int GetValue3() const { return value3_; }
    int GetValue5() const { return value5_; }
    const std::vector<ObjFuncName>& GetNames() const { return names_; }

private:
    int value2_ = 0;
    int value3_ = 0;
    int value5_ = 0;
    std::vector<ObjFuncName> names_;
};
