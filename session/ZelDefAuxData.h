#pragma once
// One definition of an auxiliary field of adverts.

#include <string>
#include <utility>

/**
    The definition of one auxiliary field of the adverts of a configuration unit: name, id, value
    type code, the int handed to the property built for it (element 3 of the row) and the flag of
    element 4. Unlike most records the name comes first. A plain value, copied freely.
*/
class ZelDefAuxData
{
public:
    ZelDefAuxData() = default;
    ZelDefAuxData(std::wstring name, int id, int valueType, int value3, bool flag4)
        : name_(std::move(name)), id_(id), valueType_(valueType), value3_(value3), flag4_(flag4)
    {}
    virtual ~ZelDefAuxData() = default;

    const std::wstring& GetName() const { return name_; }
    int GetId() const { return id_; }
    int GetValueType() const { return valueType_; }
    int GetValue3() const { return value3_; }
    bool GetFlag4() const { return flag4_; }

private:
    std::wstring name_;
    int id_ = 0;
    int valueType_ = 0;
    int value3_ = 0;
    bool flag4_ = false;
};
