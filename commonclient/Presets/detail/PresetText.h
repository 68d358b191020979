#pragma once
// The version marker in a preset's description and the text-mode form of the preset file.

#include <string>

namespace preset_text {

/** The number right after the first "\nversion:" of the description; -1 when there is no marker, no
    digit follows it or the number does not fit an int. Text after the digits is ignored. */
int ReadVersion(const std::wstring& description);
/** The description cut at its first marker (if any), followed by the marker and the version. */
std::wstring WriteVersion(const std::wstring& description, int version);

/** Bytes as a text-mode file holds them: every LF written as CR LF. */
std::string ToTextFile(const std::string& bytes);
/** Bytes of a text-mode file as read: every CR LF pair becomes LF; a lone CR stays. */
std::string FromTextFile(const std::string& bytes);

/** The name of the temporary preset file for a preset name: the name made one plain component,
    its extension (the last dot and what follows) replaced by ".joboptions". */
std::wstring TemporaryFileName(const std::wstring& presetName);

} // namespace preset_text
