// Text conversions applied to text from outside: UTF-8, UTF-16 (as the wire and the records carry
// it), Mac Roman, hexadecimal values, and the XML clean-up of wide text.

#include "FuzzProcess.h"
#include "common/VyTextUtils.h"
#include "common/VyXMLChConv.h"
#include "common/VyXMLUtils.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = Utf8ToUtf16(bytes);
    (void)Utf16ToUtf8(wide);
    (void)MacRomanToUtf8(bytes);
    try {
        (void)ParseHexValue(bytes);
    } catch (const std::runtime_error&) {
        // Text that is no hexadecimal number is refused with a clear error.
    }
    (void)StripInvalidXmlChars(std::wstring_view(wide));
    const VyXMLChConv narrow(std::string(bytes).c_str());
    (void)narrow.GetLength();

    // The same bytes as UTF-16 units, lone surrogates included, widened one unit per character.
    std::wstring units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    (void)Utf16ToUtf8Lossy(units);
    try {
        (void)Utf16ToUtf8(units);
    } catch (const std::exception&) {
        // Text that is no valid UTF-16 is refused with the conversion error.
    }
    const VyXMLChConv fromWide(units);
    const VyXMLChConv back(fromWide.GetXMLCh());
    (void)back.GetWideText().size();
    return 0;
}
