#pragma once
// One content schema of the server.

#include <string>
#include <utility>

/**
    A content schema: id, the flag of element 3 of its row, the int of element 2, the display name
    (element 1) and the int of element 4. A plain value, copied freely.
*/
class ZelSchemaData
{
public:
    ZelSchemaData() = default;
    ZelSchemaData(int id, bool flag3, int value2, std::wstring name, int value4)
        : id_(id), flag3_(flag3), value2_(value2), name_(std::move(name)), value4_(value4)
    {}
    virtual ~ZelSchemaData() = default;

    int GetId() const { return id_; }
    bool GetFlag3() const { return flag3_; }
    int GetValue2() const { return value2_; }
    const std::wstring& GetName() const { return name_; }
    int GetValue4() const { return value4_; }

private:
    int id_ = 0;
    bool flag3_ = false;
    int value2_ = 0;
    std::wstring name_;
    int value4_ = 0;
};
