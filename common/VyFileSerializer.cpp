/*
 * Carries out the raw byte operations of the typed serializer on one std::fstream. The constructor
 * opens the stream, and reads, writes and seeks then share its single position, so calls must
 * follow the order of the data. After a short read or failed write, further transfers fail until
 * Rewind clears the stream's state.
 */
#include "common/VyFileSerializer.h"

#include "common/VyTextUtils.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

constexpr std::uint64_t kMaxRemaining = 0xFFFFFFFFu;

} // namespace

VyFileSerializer::VyFileSerializer(const std::wstring& path, int mode) : VySerializer(mode)
{
    std::string utf8Path;
    try {
        utf8Path = Utf16ToUtf8(path);
    } catch (const std::exception&) {
        return; // A path with a lone surrogate names no file: the serializer stays invalid.
    }
    // Any mode other than kModeRead takes the writing branch and empties an existing file.
    const auto openMode = mode == kModeRead ? std::ios::in | std::ios::binary
                                            : std::ios::out | std::ios::binary | std::ios::trunc;
    file_.open(std::filesystem::path(utf8Path), openMode);
}

bool VyFileSerializer::IsValid() const
{
    return file_.is_open();
}

void VyFileSerializer::Rewind()
{
    // The state is cleared first because seekg does nothing while a short read's fail bit is set.
    file_.clear();
    file_.seekg(0);
}

bool VyFileSerializer::WriteRaw(const void* data, std::uint64_t length)
{
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::streamsize>::max()))
        return false;
    file_.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
    return file_.good();
}

bool VyFileSerializer::ReadRaw(void* buffer, std::uint64_t length)
{
    // A larger length would turn negative in the signed cast below.
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::streamsize>::max()))
        return false;
    file_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
    return file_.good();
}

void VyFileSerializer::StepBack(std::uint64_t length)
{
    const std::streamoff position = file_.tellg();
    if (position < 0)
        return;
    // Stepping back 8 from position 20 goes to 12; from position 5 it stays at 5.
    if (static_cast<std::uint64_t>(position) >= length)
        file_.seekg(position - static_cast<std::streamoff>(length));
    else
        file_.seekg(position);
}

std::uint32_t VyFileSerializer::GetRemaining()
{
    if (!file_.good())
        return 0;
    // The position is the stream's joint read/write offset; the end is asked of the file each time,
    // since other processes may change it meanwhile.
    std::filebuf& buffer = *file_.rdbuf();
    const std::streamoff position = buffer.pubseekoff(0, std::ios::cur);
    const std::streamoff end = buffer.pubseekoff(0, std::ios::end);
    // Finding the end moved the shared position, so it is put back before any return.
    buffer.pubseekpos(position);
    if (position < 0 || end < 0 || end <= position)
        return 0;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(end - position), kMaxRemaining));
}
