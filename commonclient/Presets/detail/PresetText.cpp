/*
 * Keeps a version number as a marker line inside a preset's description and converts preset bytes
 * between LF and CR LF. Both pairs round-trip: ReadVersion returns any non-negative version
 * WriteVersion stored, and FromTextFile undoes ToTextFile exactly.
 */
#include "commonclient/Presets/detail/PresetText.h"

#include "common/VyFileUtils.h"

#include <climits>

namespace preset_text {

namespace {

constexpr wchar_t kVersionMarker[] = L"\nversion:";

} // namespace

int ReadVersion(const std::wstring& description)
{
    const std::size_t marker = description.find(kVersionMarker);
    if (marker == std::wstring::npos)
        return -1;
    std::size_t position = marker + std::char_traits<wchar_t>::length(kVersionMarker);
    if (position >= description.size() || description[position] < L'0' || description[position] > L'9')
        return -1;
    long long version = 0;
    for (; position < description.size() && description[position] >= L'0' && description[position] <= L'9'; ++position) {
        version = version * 10 + (description[position] - L'0');
        // Checked after each digit, so the long long cannot overflow however long the digit run
        // is; 2147483648 gives -1.
        if (version > INT_MAX)
            return -1;
    }
    return static_cast<int>(version);
}

std::wstring WriteVersion(const std::wstring& description, int version)
{
    // Without a marker, find gives npos and substr keeps the whole description.
    std::wstring text = description.substr(0, description.find(kVersionMarker));
    return text + kVersionMarker + std::to_wstring(version);
}

std::string ToTextFile(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // An existing CR LF becomes CR CR LF, from which FromTextFile drops only the second CR.
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

std::string FromTextFile(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

std::wstring TemporaryFileName(const std::wstring& presetName)
{
    const std::wstring name = ToPlainFileName(presetName);
    // Only the last dot counts: "a.b.c" gives "a.b.joboptions"; a name without a dot is kept
    // whole.
    return name.substr(0, name.rfind(L'.')) + L".joboptions";
}

} // namespace preset_text
