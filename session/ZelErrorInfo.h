#pragma once
// One detail line of an error reported to the user.

#include <string>

/** A detail of an error: its text and the code the server (or the program) gave it. Copied by
    value into the detail lists of error reports. */
class ZelErrorInfo
{
public:
    ZelErrorInfo(int code, std::wstring text);
    ZelErrorInfo(const ZelErrorInfo&) = default;
    ZelErrorInfo& operator=(const ZelErrorInfo&) = default;
    virtual ~ZelErrorInfo();

    int GetCode() const { return code_; }
    const std::wstring& GetText() const { return text_; }

private:
    std::wstring text_;
    int code_;
};
