#pragma once
// One editorial-item type of the server.

#include <string>
#include <utility>

/**
    An editorial-item type: id, the int of element 2 of its row, name, and the flags of elements 3
    and 4 (the document observer reads them: 3 set means a library element of the type makes a new
    editorial item, 4 set means it joins an existing one). A plain value, copied freely.
*/
class ZelEIClassData
{
public:
    ZelEIClassData() = default;
    ZelEIClassData(int id, int value2, std::wstring name, bool flag3, bool flag4)
        : id_(id), value2_(value2), name_(std::move(name)), flag3_(flag3), flag4_(flag4)
    {}
    virtual ~ZelEIClassData() = default;

    int GetId() const { return id_; }
    int GetValue2() const { return value2_; }
    const std::wstring& GetName() const { return name_; }
    bool GetFlag3() const { return flag3_; }
    bool GetFlag4() const { return flag4_; }

private:
    int id_ = 0;
    int value2_ = 0;
    std::wstring name_;
    bool flag3_ = false;
    bool flag4_ = false;
};
