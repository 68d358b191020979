#pragma once
// One parsed message catalogue in the GNU ".mo" format.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/**
    The entries of one ".mo" catalogue, read from a file or from bytes received from the server.

    Entries are keyed by their source text exactly as stored: a context entry's key is the context,
    the byte 0x04 and the id; a plural entry's key is the singular id, a zero byte and the plural id.
    Each entry holds its translation's forms in order. The header entry is not stored; its
    Plural-Forms line gives the plural count (2 by default, at least 1) and expression ("n != 1" by
    default). The hash table that msgfmt appends is ignored.

    Both byte orders are read. Damaged bytes raise std::runtime_error with one of the texts
    "MO buffer too small", "Invalid MO magic number", "Attempted to read past buffer bounds",
    "MO string table outside buffer", "MO string table truncated", "String exceeds buffer bounds",
    "MO strings exceed buffer size" (strings that share bytes: together longer than the file). So
    nothing is allocated beyond a small multiple of the file's size.
*/
class VyMessageCatalogue
{
public:
    /** Parses a catalogue; see the class comment for the errors raised. */
    static VyMessageCatalogue Parse(const void* bytes, std::size_t size);

    /** Reads and parses a catalogue file. Raises std::runtime_error "Failed to open MO file: <path>"
        or "MO file is empty or unreadable: <path>", or a parse error. */
    static VyMessageCatalogue ReadFile(const std::filesystem::path& path);

    /** The first form stored under key, or null when the key is not stored or has no forms. The
        pointer stays valid as long as the catalogue is not destroyed or moved from. */
    const char* Find(const std::string& key) const;

    int GetPluralCount() const { return pluralCount_; }
    const std::string& GetPluralExpression() const { return pluralExpression_; }
    std::size_t GetEntryCount() const { return entries_.size(); }

private:
    void ParseHeader(std::string_view header);
    void ParsePluralForms(std::string_view forms);

    std::unordered_map<std::string, std::vector<std::string>> entries_;
    int pluralCount_ = 2;
    std::string pluralExpression_ = "n != 1";
};
