/*
 * Turns the bytes of a binary message catalogue into a map from source text to translated forms.
 * ReadFile loads a whole file and hands it to Parse, which settles the byte order from the first
 * word, checks both string tables against the buffer and walks them in step, source i with
 * translation i. An empty first source sends its translation through ParseHeader and
 * ParsePluralForms, which set the plural fields; other pairs are split into forms and stored.
 * Parsing works on views into the caller's bytes and copies what it keeps, so the buffer need only
 * outlive the call.
 */
#include "common/VyMessageCatalogue.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// kMagic with its bytes reversed, as a big-endian file's first word appears when read as
// little-endian.
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr std::size_t kHeaderSize = 24;

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view TrimEnd(std::string_view text)
{
    const auto last = text.find_last_not_of(kWhiteSpace);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text)
{
    text = TrimEnd(text);
    const auto first = text.find_first_not_of(kWhiteSpace);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool IsAllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Bounds-checked reader of the catalogue's 32-bit words in the file's byte order.
class WordReader
{
public:
    WordReader(const unsigned char* bytes, std::size_t size, bool swapped)
        : bytes_(bytes), size_(size), swapped_(swapped)
    {
    }

    std::uint32_t At(std::uint64_t offset) const
    {
        // Subtracting after the first test cannot wrap. With 24 bytes, offset 20 passes and 21
        // throws.
        if (offset > size_ || size_ - offset < 4)
            throw std::runtime_error("Attempted to read past buffer bounds");
        const unsigned char* p = bytes_ + offset;
        // Assembling the word from single bytes works at unaligned offsets and on hosts of either
        // byte order.
        const std::uint32_t word = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                   (std::uint32_t{p[3]} << 24);
        return swapped_ ? __builtin_bswap32(word) : word;
    }

    // The string of `length` bytes at `offset`, both read from the table slot at `slot`.
    std::string_view StringAt(std::uint64_t slot) const
    {
        const std::uint32_t length = At(slot);
        const std::uint32_t offset = At(slot + 4);
        // Adding offset and length could wrap in 32 bits, so length is compared with the room
        // left: at offset 90 of 100 bytes, 10 passes and 11 throws.
        if (offset > size_ || length > size_ - offset)
            throw std::runtime_error("String exceeds buffer bounds");
        return {reinterpret_cast<const char*>(bytes_) + offset, length};
    }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    bool swapped_;
};

// Calls visit with every part of text between separators (an empty text is one empty part).
template <typename Visit>
void ForEachPart(std::string_view text, char separator, Visit visit)
{
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

// There is at least one form, since an empty translation yields one empty string; Find then
// returns "" for it, not null.
std::vector<std::string> SplitForms(std::string_view translation)
{
    std::vector<std::string> forms;
    ForEachPart(translation, '\0', [&forms](std::string_view form) { forms.emplace_back(form); });
    return forms;
}

} // namespace

VyMessageCatalogue VyMessageCatalogue::Parse(const void* bytes, std::size_t size)
{
    if (bytes == nullptr || size < kHeaderSize)
        throw std::runtime_error("MO buffer too small");
    const auto* data = static_cast<const unsigned char*>(bytes);

    // The magic as a little-endian word tells the file's byte order.
    const std::uint32_t magic = WordReader(data, size, false).At(0);
    if (magic != kMagic && magic != kSwappedMagic)
        throw std::runtime_error("Invalid MO magic number");
    const WordReader reader(data, size, magic == kSwappedMagic);

    // Held in 64 bits so that 8 * count cannot wrap: a count of 0x20000000 would give 0 in 32 bits
    // and pass the size check below.
    const std::uint64_t count = reader.At(8);
    const std::uint64_t sourceTable = reader.At(12);
    const std::uint64_t translationTable = reader.At(16);
    if (sourceTable > size || translationTable > size)
        throw std::runtime_error("MO string table outside buffer");
    // A slot is two words, length then offset, hence 8 bytes per string. The subtractions rely on
    // the check above having passed.
    if (size - sourceTable < 8 * count || size - translationTable < 8 * count)
        throw std::runtime_error("MO string table truncated");

    VyMessageCatalogue catalogue;
    // Each string of a catalogue has bytes of its own: strings that together are longer than the
    // file overlap, and copying them would take many times the file's size.
    std::uint64_t stringBytes = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string_view source = reader.StringAt(sourceTable + 8 * i);
        const std::string_view translation = reader.StringAt(translationTable + 8 * i);
        stringBytes += source.size() + translation.size();
        if (stringBytes > size)
            throw std::runtime_error("MO strings exceed buffer size");
        // Only slot 0 can be the header; an empty source in a later slot is stored as an ordinary
        // entry.
        if (i == 0 && source.empty()) {
            catalogue.ParseHeader(translation);
            continue;
        }
        // When a source text occurs twice, try_emplace keeps the first translation.
        catalogue.entries_.try_emplace(std::string(source), SplitForms(translation));
    }
    return catalogue;
}

VyMessageCatalogue VyMessageCatalogue::ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
        throw std::runtime_error("Failed to open MO file: " + path.string());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A read that fails at once also leaves no bytes, so it is reported together with an empty
    // file.
    if (bytes.empty())
        throw std::runtime_error("MO file is empty or unreadable: " + path.string());
    return Parse(bytes.data(), bytes.size());
}

// The match is on the whole key, embedded zero bytes included, so a plural entry's key must be
// built with an explicit length.
const char* VyMessageCatalogue::Find(const std::string& key) const
{
    const auto entry = entries_.find(key);
    if (entry == entries_.end() || entry->second.empty())
        return nullptr;
    return entry->second.front().c_str();
}

void VyMessageCatalogue::ParseHeader(std::string_view header)
{
    constexpr std::string_view kPluralForms = "Plural-Forms:";
    ForEachPart(header, '\n', [this, kPluralForms](std::string_view rawLine) {
        // Trimming the end also drops the "\r" of a line ended by "\r\n".
        const std::string_view line = TrimEnd(rawLine);
        if (line.starts_with(kPluralForms))
            ParsePluralForms(line.substr(kPluralForms.size()));
    });
}

void VyMessageCatalogue::ParsePluralForms(std::string_view forms)
{
    constexpr std::string_view kCount = "nplurals=";
    constexpr std::string_view kExpression = "plural=";
    ForEachPart(forms, ';', [this, kCount, kExpression](std::string_view rawPart) {
        const std::string_view part = Trim(rawPart);
        if (part.starts_with(kCount)) {
            const std::string_view digits = Trim(part.substr(kCount.size()));
            int value = 0;
            const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // from_chars alone would accept "-1" and stop quietly at the x of "3x". Those, "0" and
            // values too large for an int leave the previous count in place.
            if (IsAllDigits(digits) && error == std::errc() && last == digits.data() + digits.size() &&
                value > 0)
                pluralCount_ = value;
            return;
        }
        // The expression is stored unchecked, and an empty one replaces the default too.
        if (part.starts_with(kExpression))
            pluralExpression_ = std::string(Trim(part.substr(kExpression.size())));
    });
}
