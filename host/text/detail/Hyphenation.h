#pragma once
// Where words may be hyphenated: the pattern dictionaries of the text's language (host-internal).

#include "host/base/HostTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace hs::text {

// A language's hyphenation patterns, read with libhyphen from the machine's pattern dictionaries
// (Debian's hyphen-* packages, in kDictionaryFolder): English (USA and UK), German, French,
// Italian and Spanish. A dictionary is loaded once and kept while the process runs; thread-safe.
class Hyphenation {
public:
  static constexpr const char* kDictionaryFolder = "/usr/share/hyphen";

  // The dictionary of the language (its 16-bit id: the low byte the language, the high byte its
  // variant); English (USA) for the id 0 of text that names no language. Null for a language
  // without a dictionary on the machine ("[No Language]" included).
  static const Hyphenation* ForLanguage(int16 languageId, bool named);

  // The places the word (letters only, any case) may be broken at with a hyphen, as indices into
  // the word's UTF-16 units (the break falls before that unit), in increasing order, each with at
  // least afterFirst characters before it and beforeLast after it. The dictionary's own
  // alternative spellings at a break are not used.
  std::vector<int32> Points(std::u16string_view word, int32 afterFirst, int32 beforeLast) const;

  // Whether the unit is a letter a dictionary's word holds (Latin, Greek and Cyrillic letters,
  // the apostrophes, and the halves of a surrogate pair), and whether it is a capital; both
  // whatever the process's locale.
  static bool IsLetter(char16_t c);
  static bool IsCapital(char16_t c);

  ~Hyphenation();
  Hyphenation(const Hyphenation&) = delete;
  Hyphenation& operator=(const Hyphenation&) = delete;

private:
  explicit Hyphenation(void* dictionary) : dictionary_(dictionary) {}
  void* dictionary_;
};

}  // namespace hs::text
