#pragma once
// One task-name generator of the server.

#include "session/ZelIdNameData.h"

/** A task-name generator: id, name, the text of element 2 of its row and the flag of element 3. */
class ZelGenTaskNameData : public ZelIdNameData
{
public:
    ZelGenTaskNameData() = default;
    ZelGenTaskNameData(int id, std::wstring name, std::wstring text2, bool flag3)
        : ZelIdNameData(id, std::move(name)), text2_(std::move(text2)), flag3_(flag3)
    {}

    const std::wstring& GetText2() const { return text2_; }
    bool GetFlag3() const { return flag3_; }

private:
    std::wstring text2_;
    bool flag3_ = false;
};
