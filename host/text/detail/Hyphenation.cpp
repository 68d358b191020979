#include "host/text/detail/Hyphenation.h"

#include <hyphen.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace hs::text {

namespace {

// The dictionary file of each language the host offers, by the low byte of its id (the variant
// in the high byte picks among a language's files).
const char* DictionaryFile(int16 id) {
  const int language = id & 0xFF, variant = (id >> 8) & 0xFF;
  switch (language) {
    case 0x09:
      return variant == 1 ? "hyph_en_GB.dic" : "hyph_en_US.dic";
    case 0x07:
      return "hyph_de_DE.dic";
    case 0x0C:
      return "hyph_fr.dic";
    case 0x10:
      return "hyph_it_IT.dic";
    case 0x0A:
      return "hyph_es_ES.dic";
    default:
      return nullptr;
  }
}

constexpr int16 kEnglishUSA = 0x0009;

// The small letter of a Latin capital (Basic Latin, Latin-1 and Latin Extended-A), whatever the
// process's locale; any other character as it is.
char32_t LatinLower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 0 ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  return c;
}

struct Loaded {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<Hyphenation>> byFile;
};

// Never destroyed: composition on other threads may still use a dictionary at exit.
Loaded& Dictionaries() {
  static Loaded* loaded = new Loaded();
  return *loaded;
}

// A word of the dictionary's encoding (UTF-8, or ISO 8859-1) with the index of the UTF-16 unit
// each of its bytes comes from; false when the word cannot be written in it.
bool Encode(std::u16string_view word, bool utf8, std::string& bytes, std::vector<int32>& unitOf) {
  for (size_t i = 0; i < word.size(); ++i) {
    char32_t code = word[i];
    const size_t first = i;
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < word.size() && word[i + 1] >= 0xDC00 && word[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (word[i + 1] - 0xDC00);
      ++i;
    }
    code = LatinLower(code);
    char out[4];
    int count = 0;
    if (!utf8) {
      if (code > 0xFF) return false;
      out[count++] = char(code);
    } else if (code < 0x80) {
      out[count++] = char(code);
    } else if (code < 0x800) {
      out[count++] = char(0xC0 | (code >> 6));
      out[count++] = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out[count++] = char(0xE0 | (code >> 12));
      out[count++] = char(0x80 | ((code >> 6) & 0x3F));
      out[count++] = char(0x80 | (code & 0x3F));
    } else {
      out[count++] = char(0xF0 | (code >> 18));
      out[count++] = char(0x80 | ((code >> 12) & 0x3F));
      out[count++] = char(0x80 | ((code >> 6) & 0x3F));
      out[count++] = char(0x80 | (code & 0x3F));
    }
    for (int b = 0; b < count; ++b) {
      bytes += out[b];
      unitOf.push_back(int32(first));
    }
  }
  return true;
}

}  // namespace

const Hyphenation* Hyphenation::ForLanguage(int16 languageId, bool named) {
  const char* file = DictionaryFile(named ? languageId : kEnglishUSA);
  if (!file) return nullptr;
  Loaded& loaded = Dictionaries();
  std::lock_guard<std::mutex> guard(loaded.lock);
  auto found = loaded.byFile.find(file);
  if (found == loaded.byFile.end()) {
    const std::string path = std::string(kDictionaryFolder) + "/" + file;
    HyphenDict* dictionary = hnj_hyphen_load(path.c_str());
    found = loaded.byFile.emplace(file, dictionary ? std::unique_ptr<Hyphenation>(new Hyphenation(dictionary)) : nullptr).first;
  }
  return found->second.get();
}

bool Hyphenation::IsLetter(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
         (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x52F) || c == u'\'' || c == 0x2019 || (c >= 0xD800 && c <= 0xDFFF);
}

bool Hyphenation::IsCapital(char16_t c) { return LatinLower(c) != c; }

Hyphenation::~Hyphenation() { hnj_hyphen_free(static_cast<HyphenDict*>(dictionary_)); }

std::vector<int32> Hyphenation::Points(std::u16string_view word, int32 afterFirst, int32 beforeLast) const {
  std::vector<int32> points;
  HyphenDict* dictionary = static_cast<HyphenDict*>(dictionary_);
  const bool utf8 = dictionary->utf8 != 0;
  if (!utf8 && std::strncmp(dictionary->cset, "ISO8859-1", 9) != 0) return points;
  std::string bytes;
  std::vector<int32> unitOf;
  if (word.empty() || !Encode(word, utf8, bytes, unitOf)) return points;
  std::vector<char> hyphens(bytes.size() + 5, '0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  // The dictionary is only read while hyphenating.
  if (hnj_hyphen_hyphenate2(dictionary, bytes.c_str(), int(bytes.size()), hyphens.data(), nullptr, &rep, &pos, &cut) != 0) {
    return points;
  }
  // Characters (not units) before and after each place.
  std::vector<int32> charactersBefore(word.size() + 1, 0);
  for (size_t i = 0, count = 0; i <= word.size(); ++i) {
    charactersBefore[i] = int32(count);
    if (i < word.size() && !(word[i] >= 0xDC00 && word[i] <= 0xDFFF)) ++count;
  }
  const int32 characters = charactersBefore[word.size()];
  for (size_t b = 0; b + 1 < bytes.size(); ++b) {
    if ((hyphens[b] & 1) == 0 || (rep && rep[b])) continue;
    // A break after byte b: before the unit the next byte comes from, at a character's start.
    const int32 unit = unitOf[b + 1];
    if (unit == unitOf[b]) continue;
    const int32 before = charactersBefore[size_t(unit)];
    if (before >= afterFirst && characters - before >= beforeLast && before > 0 && before < characters) points.push_back(unit);
  }
  if (rep) {
    for (size_t b = 0; b < bytes.size(); ++b) std::free(rep[b]);
    std::free(rep);
  }
  std::free(pos);
  std::free(cut);
  return points;
}

}  // namespace hs::text
