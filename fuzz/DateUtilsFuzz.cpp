// Date and time texts received from the server or typed by the user.

#include "FuzzProcess.h"
#include "common/VyDateUtils.h"
#include "common/VyTextUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)ParseServerDateTime(text);
    (void)ParseDate(text, true);
    (void)ParseDate(text, false);
    (void)ParseDateFields(text);
    (void)FormatServerDateTime(text, L"%d/%m/%Y %H:%M");
    // The wide reader with each format the program uses.
    const std::wstring wide = Utf8ToUtf16(text);
    static const wchar_t* const kFormats[] = {L"%Y-%m-%d %H:%M:%S", L"%Y-%m-%d", L"%d/%m/%Y", L"%d/%m/%Y %H:%M",
                                              L"%H:%M:%S"};
    for (const wchar_t* format : kFormats)
        (void)ParseDateTime(wide, format);
    return 0;
}
