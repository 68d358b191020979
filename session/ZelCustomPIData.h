#pragma once
// One custom processing-instruction definition of the server.

#include <string>
#include <utility>

/**
    A custom processing-instruction definition: id, kind (element 5 of its row), name (element 1,
    compared with a character style's group path) and the texts of elements 2, 3 and 4. A plain
    value, copied freely.
*/
class ZelCustomPIData
{
public:
    ZelCustomPIData() = default;
    ZelCustomPIData(int id, int kind, std::wstring name, std::wstring text2, std::wstring text3,
                    std::wstring text4)
        : id_(id), kind_(kind), name_(std::move(name)), text2_(std::move(text2)), text3_(std::move(text3)),
          text4_(std::move(text4))
    {}
    virtual ~ZelCustomPIData() = default;

    int GetId() const { return id_; }
    int GetKind() const { return kind_; }
    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetText2() const { return text2_; }
    const std::wstring& GetText3() const { return text3_; }
    const std::wstring& GetText4() const { return text4_; }

private:
    int id_ = 0;
    int kind_ = 0;
    std::wstring name_;
    std::wstring text2_;
    std::wstring text3_;
    std::wstring text4_;
};
