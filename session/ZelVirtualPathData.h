#pragma once
// One virtual path of a configuration unit.

#include <string>
#include <utility>

/**
    A virtual path of a configuration unit: id, element 2 of its row, name, the two texts of elements
    3 and 4, and the path's value (element 5: the binary file type that the image store reads for
    the path). A plain value, copied freely.
*/
class ZelVirtualPathData
{
public:
    ZelVirtualPathData() = default;
    ZelVirtualPathData(int id, int value2, std::wstring name, std::wstring text3, std::wstring text4,
                       int pathValue)
        : id_(id), value2_(value2), name_(std::move(name)), text3_(std::move(text3)),
          text4_(std::move(text4)), pathValue_(pathValue)
    {}
    virtual ~ZelVirtualPathData() = default;

    int GetId() const { return id_; }
    int GetValue2() const { return value2_; }
    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetText3() const { return text3_; }
    const std::wstring& GetText4() const { return text4_; }
    int GetPathValue() const { return pathValue_; }

private:
    int id_ = 0;
    int value2_ = 0;
    std::wstring name_;
    std::wstring text3_;
    std::wstring text4_;
    int pathValue_ = 0;
};
