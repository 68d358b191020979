#pragma once
// Settings file of [section] headers and key=value lines, kept in memory in first-seen order.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

/**
    The settings tree behind the client configuration and the machine file.

    Every value is addressed by a path: the section name, a dot and the key. The path is split at its
    first '.', so "HOST.Port" is key "Port" of section "HOST" and "A.B.C" is key "B.C" of section
    "A"; a path without a dot names a key of the empty section (the keys that come before any header
    in a file). Names are compared byte for byte. Values are kept as UTF-8 exactly as read or set.

    Sections and keys remember the order in which they first appeared and are written back in that
    order. A section exists only once it holds a key: a header with no key lines stores nothing.
    Comments and unrecognised lines of a loaded file are not kept. Not thread-safe.
*/
class VyIniFile
{
public:
    /** Splits a UTF-8 path at its first '.' into (section, key); no dot gives ("", path). */
    static std::pair<std::string, std::string> SplitKeyPath(std::string_view path);

    /** The stored value, invalid UTF-8 replaced by U+FFFD; defaultValue when the section or key is
        missing. Raises the UTF-16 conversion error when the path holds a lone surrogate. */
    std::wstring GetString(std::wstring_view path, std::wstring_view defaultValue) const;

    /** Stores the value as UTF-8, appending a new section or key to the order; an existing key keeps
        its place. A lone surrogate in path or value raises the conversion error and stores nothing. */
    void SetString(std::wstring_view path, std::wstring_view value);

    /** Replaces the whole tree with the file's content. Raises std::runtime_error
        "Cannot open file: <path as UTF-8>" when it cannot be opened; the tree is then empty. */
    void Load(const std::wstring& filePath);

    /** Writes the whole tree (LF line ends, no byte-order mark, a blank line after every section).
        The keys of the empty section come first, without a header, wherever that section stands in
        the order: anywhere else they would read back as keys of the section before them.
        The file is replaced as one step: the text goes to a new file in the same folder (created
        exclusively, never through a link, with exactly the permissions given, else those of the file
        it replaces), is flushed to disk and renamed over the old one, so a reader sees the old or
        the new content, never a part. Raises std::runtime_error "Cannot create file: <path as
        UTF-8>" when that fails (the old file is then untouched and no new file is left) or when
        something other than a file or a link has that name. */
    void Save(const std::wstring& filePath,
              std::optional<std::filesystem::perms> permissions = std::nullopt) const;

    /** Save, unless the file already holds exactly the text Save would write (and, with permissions,
        has exactly those). True when it wrote. */
    bool SaveIfChanged(const std::wstring& filePath,
                       std::optional<std::filesystem::perms> permissions = std::nullopt) const;

    // Typed access with narrow (UTF-8) paths. A missing section or key reads as the default.

    /** The value read as strtol with base 10 reads it (white space and sign first, digits up to the
        first other character); the default when it holds no number or one out of the int range. */
    int GetInt(std::string_view path, int defaultValue) const;
    /** True when the value, lower-cased, is "true", "1" or "yes"; false for any other value. */
    bool GetBool(std::string_view path, bool defaultValue) const;
    std::wstring GetString(std::string_view path, std::wstring_view defaultValue) const;
    /** The stored UTF-8 text unchanged. */
    std::string GetRawString(std::string_view path, std::string_view defaultValue) const;

    /** Decimal text. */
    void SetInt(std::string_view path, int value);
    /** "true" or "false". */
    void SetBool(std::string_view path, bool value);
    /** The wide value stored as UTF-8. */
    void SetString(std::string_view path, std::wstring_view value);
    /** The UTF-8 value stored as it is. */
    void SetString(std::string_view path, std::string_view utf8Value);

    /** Removes the section with all its keys from the tree and from the order; nothing when absent. */
    void RemoveSection(std::string_view name);

private:
    /** The whole tree as Save writes it. */
    std::string ToText() const;

    /** The stored UTF-8 value, or null when the section or key does not exist. */
    const std::string* FindValue(const std::string& section, const std::string& key) const;

    /** Stores an already UTF-8 value, keeping the first-seen order of sections and keys. */
    void StoreValue(const std::string& section, const std::string& key, std::string value);

    void Clear();

    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> sections_;
    std::vector<std::string> sectionOrder_;
    std::unordered_map<std::string, std::vector<std::string>> keyOrder_;
};
