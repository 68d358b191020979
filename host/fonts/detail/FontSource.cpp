/*
 * Turns a family and style name into an opened font face, and finds another face for a character
 * the first one lacks. A requested family name is first translated to the machine's family, which
 * fontconfig lists as candidates; these are compared by weight and slant, and the chosen file is
 * opened as a FontFace. Candidate lists, opened faces and fallback choices are cached in the one
 * shared FontSource. Its public lookups take lock_, while CandidatesOf and Open rely on the caller
 * already holding it. The mutex is not recursive, so a method that holds it must not call a public
 * lookup.
 */
#include "host/fonts/detail/FontSource.h"

#include "host/journal/Journal.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <tuple>

namespace hs::fonts {

namespace {

// The names documents use for the PostScript base fonts and common equivalents, with the URW face
// of the same metrics that Debian's fonts-urw-base35 installs.
struct MetricName {
  const char* name;
  const char* machine;
};
constexpr std::array<MetricName, 24> kMetricNames = {{
    {"Arial", "Nimbus Sans"},
    {"Helvetica", "Nimbus Sans"},
    {"Arial Narrow", "Nimbus Sans Narrow"},
    {"Helvetica Narrow", "Nimbus Sans Narrow"},
    {"Times New Roman", "Nimbus Roman"},
    {"Times", "Nimbus Roman"},
    {"Times Roman", "Nimbus Roman"},
    {"Courier New", "Nimbus Mono PS"},
    {"Courier", "Nimbus Mono PS"},
    {"Symbol", "Standard Symbols PS"},
    {"Palatino", "P052"},
    {"Palatino Linotype", "P052"},
    {"Book Antiqua", "P052"},
    {"Bookman", "URW Bookman"},
    {"Bookman Old Style", "URW Bookman"},
    {"ITC Bookman", "URW Bookman"},
    {"New Century Schoolbook", "C059"},
    {"Century Schoolbook", "C059"},
    {"Avant Garde", "URW Gothic"},
    {"ITC Avant Garde Gothic", "URW Gothic"},
    {"Zapf Chancery", "Z003"},
    {"ITC Zapf Chancery", "Z003"},
    {"Zapf Dingbats", "D050000L"},
    {"ITC Zapf Dingbats", "D050000L"},
}};

// Lowercases byte by byte, for name comparison and map keys. The cast to unsigned char is needed
// because std::tolower is undefined for negative values, which bytes of non-ASCII UTF-8 text can
// be.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool Has(const std::string& lowerStyle, const char* word) { return lowerStyle.find(word) != std::string::npos; }

// fontconfig's weight and slant for a style name.
std::pair<int, int> WeightAndSlant(std::string_view style) {
  const std::string s = Lower(style);
  int weight = FC_WEIGHT_REGULAR;
  // The order of the tests matters because the longer words contain the shorter ones: "extralight"
  // contains "light", and "semibold" and "extrabold" contain "bold". "Light Italic" gives
  // FC_WEIGHT_LIGHT with FC_SLANT_ITALIC; a style with none of these words stays regular and
  // upright.
  if (Has(s, "thin") || Has(s, "hairline")) weight = FC_WEIGHT_THIN;
  else if (Has(s, "extralight") || Has(s, "ultralight")) weight = FC_WEIGHT_EXTRALIGHT;
  else if (Has(s, "light")) weight = FC_WEIGHT_LIGHT;
  else if (Has(s, "book")) weight = FC_WEIGHT_BOOK;
  else if (Has(s, "semibold") || Has(s, "demibold") || Has(s, "demi")) weight = FC_WEIGHT_DEMIBOLD;
  else if (Has(s, "extrabold") || Has(s, "ultrabold")) weight = FC_WEIGHT_EXTRABOLD;
  else if (Has(s, "black") || Has(s, "heavy")) weight = FC_WEIGHT_BLACK;
  else if (Has(s, "bold")) weight = FC_WEIGHT_BOLD;
  else if (Has(s, "medium")) weight = FC_WEIGHT_MEDIUM;
  // Oblique counts as italic, and callers only compare whether a slant is roman or not.
  const int slant = Has(s, "italic") || Has(s, "oblique") ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
  return {weight, slant};
}

// OpenType (CFF or TrueType outlines) and TrueType files and collections: what MuPDF embeds.
bool IsSfnt(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char head[4] = {};
  if (!in.read(head, 4)) return false;
  const std::string tag(head, 4);
  // The explicit length is needed: built from the bare literal, the string would end at its
  // leading zero byte.
  return tag == "OTTO" || tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "ttcf";
}

}  // namespace

// Compares whole names without regard to case, so "ARIAL" gives "Nimbus Sans" while "Arial Black"
// comes back unchanged. A name in the table is always replaced, even if the machine has a family
// of the requested name itself.
std::string MachineFamilyOf(std::string_view family) {
  const std::string lower = Lower(family);
  for (const MetricName& entry : kMetricNames) {
    if (Lower(entry.name) == lower) return entry.machine;
  }
  return std::string(family);
}

FontSource& FontSource::Shared() {
  // Never destroyed: its faces may be held by static objects destroyed after it.
  static FontSource* source = new FontSource();
  return *source;
}

// The caller must hold lock_. The returned reference stays valid after other families are added,
// because std::map does not move its elements.
const std::vector<FontSource::Candidate>& FontSource::CandidatesOf(const std::string& machineFamily) {
  const std::string key = Lower(machineFamily);
  if (const auto found = candidates_.find(key); found != candidates_.end()) return found->second;
  // The entry is created before fontconfig is asked, so an empty result is cached too and each
  // family is listed at most once.
  std::vector<Candidate>& list = candidates_[key];
  if (!initialised_) initialised_ = FcInit() == FcTrue;
  if (!initialised_ || machineFamily.empty()) return list;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(machineFamily.c_str()));
  // Only the properties named here are present in the listed patterns; one that is read below must
  // also be requested here.
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_STYLE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    Candidate candidate;
    // The string belongs to the pattern, so it is copied before the font set is destroyed.
    candidate.file = reinterpret_cast<const char*>(file);
    int value = 0;
    if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &value) == FcResultMatch) candidate.index = value;
    if (FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &value) == FcResultMatch) candidate.weight = value;
    if (FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &value) == FcResultMatch) candidate.slant = value;
    FcChar8* style = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch && style) {
      // Stored in lower case because HasStyle compares it directly with the lowercased style it is
      // asked for.
      candidate.style = Lower(reinterpret_cast<const char*>(style));
    }
    if (IsSfnt(candidate.file)) list.push_back(std::move(candidate));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // Listed in a fixed order, so that a tie between two files picks the same one every time.
  std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.file, a.index) < std::tie(b.file, b.index);
  });
  return list;
}

// The caller must hold lock_. A failed open is cached as null, so a damaged file is not read again
// for each request. The cache also holds a reference to every face it opened.
std::shared_ptr<const FontFace> FontSource::Open(const Candidate& candidate) {
  const auto key = std::make_pair(candidate.file, candidate.index);
  if (const auto found = faces_.find(key); found != faces_.end()) return found->second;
  std::shared_ptr<const FontFace> face = FontFace::Open(candidate.file, candidate.index);
  faces_[key] = face;
  return face;
}

// Tells only that a candidate file is listed, without opening it; InstalledFace can still return
// null if none of the files can be read.
bool FontSource::IsInstalled(std::string_view family) {
  std::lock_guard<std::mutex> guard(lock_);
  return !CandidatesOf(MachineFamilyOf(family)).empty();
}

bool FontSource::HasStyle(std::string_view family, std::string_view style) {
  std::lock_guard<std::mutex> guard(lock_);
  const std::vector<Candidate>& candidates = CandidatesOf(MachineFamilyOf(family));
  const std::string asked = Lower(style);
  static constexpr std::array<const char*, 9> kStandard = {"regular", "roman", "normal", "plain", "bold", "italic",
                                                           "oblique", "bold italic", "bold oblique"};
  // An empty style counts as a standard name and asks for the regular upright face.
  const bool standard = asked.empty() || std::find(kStandard.begin(), kStandard.end(), asked) != kStandard.end();
  const auto [weight, slant] = WeightAndSlant(style);
  const bool bold = weight >= FC_WEIGHT_DEMIBOLD;
  for (const Candidate& c : candidates) {
    if (c.style == asked) return true;
    // A standard name accepts a range of weights on its side of demibold: "Bold" takes demibold to
    // extrabold, and "Regular" takes book, regular and medium. Light and black faces match only by
    // their own style name.
    if (standard && (c.weight >= FC_WEIGHT_DEMIBOLD) == bold && c.weight >= FC_WEIGHT_BOOK &&
        c.weight <= FC_WEIGHT_EXTRABOLD && (c.slant != FC_SLANT_ROMAN) == (slant != FC_SLANT_ROMAN)) {
      return true;
    }
  }
  return false;
}

std::shared_ptr<const FontFace> FontSource::InstalledFace(std::string_view family, std::string_view style) {
  std::lock_guard<std::mutex> guard(lock_);
  const std::vector<Candidate>& candidates = CandidatesOf(MachineFamilyOf(family));
  if (candidates.empty()) return nullptr;
  const auto wanted = WeightAndSlant(style);
  const int weight = wanted.first;
  const int slant = wanted.second;
  const auto distance = [&](const Candidate& c) {
    // The 1000 outweighs any difference between fontconfig's named weights, so slant is decided
    // before weight. For "Bold Italic" (weight 200), a regular italic (80) costs 120 and a bold
    // upright costs 1000, so the italic is taken.
    return std::abs(c.weight - weight) + ((c.slant != FC_SLANT_ROMAN) != (slant != FC_SLANT_ROMAN) ? 1000 : 0);
  };
  // The nearest face that can be read: one that cannot (damaged, too large) gives way to the next.
  std::vector<const Candidate*> ordered;
  for (const Candidate& candidate : candidates) ordered.push_back(&candidate);
  // The stable sort keeps the file and index order of CandidatesOf among equally distant faces.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const Candidate* a, const Candidate* b) { return distance(*a) < distance(*b); });
  for (const Candidate* candidate : ordered) {
    if (std::shared_ptr<const FontFace> face = Open(*candidate)) return face;
  }
  return nullptr;
}

std::shared_ptr<const FontFace> FontSource::FaceFor(std::string_view family, std::string_view style) {
  // Both calls lock and release lock_ themselves, so they must come before the guard below.
  if (auto face = InstalledFace(family, style)) return face;
  if (auto face = InstalledFace(kDefaultFamily, style)) return face;
  // A machine without the URW faces: any face fontconfig offers for the default name.
  std::lock_guard<std::mutex> guard(lock_);
  if (!initialised_) initialised_ = FcInit() == FcTrue;
  if (!initialised_) return nullptr;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("serif"));
  // FcFontSort expects a pattern that has been through both substitutions. The style is not part
  // of this pattern, so it has no influence on this last choice.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  std::shared_ptr<const FontFace> face;
  for (int i = 0; sorted && i < sorted->nfont && !face; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    Candidate candidate{reinterpret_cast<const char*>(file), index};
    if (IsSfnt(candidate.file)) face = Open(candidate);
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcPatternDestroy(pattern);
  return face;
}

std::shared_ptr<const FontFace> FontSource::FallbackFor(const FontFace& face, char32_t code) {
  std::lock_guard<std::mutex> guard(lock_);
  // The zero byte separates the names, so that family "A B" with style "C" and family "A" with
  // style "B C" get different keys.
  const std::string key = face.FamilyName() + '\0' + face.StyleName();
  Fallbacks& fallbacks = fallbacks_[key];
  if (const auto found = fallbacks.chosen.find(code); found != fallbacks.chosen.end()) return found->second;
  if (fallbacks.sorted.empty()) {
    if (!initialised_) initialised_ = FcInit() == FcTrue;
    if (!initialised_) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.FamilyName().c_str()));
    const auto [weight, slant] = WeightAndSlant(face.StyleName());
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, slant);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Untrimmed, unlike the sort in FaceFor: trimming drops fonts whose characters earlier ones
    // already cover, and those earlier ones may be skipped below or fail to open.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
      FcChar8* file = nullptr;
      FcCharSet* charset = nullptr;
      if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file ||
          FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch || !charset) {
        continue;
      }
      Candidate candidate;
      candidate.file = reinterpret_cast<const char*>(file);
      int index = 0;
      if (FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index) == FcResultMatch) candidate.index = index;
      if (!IsSfnt(candidate.file)) continue;
      // Kept while the process runs, as the font list is.
      fallbacks.sorted.emplace_back(std::move(candidate), FcCharSetCopy(charset));
    }
    // The stored character sets outlive this call because FcCharSetCopy gave each its own
    // reference.
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
  }
  std::shared_ptr<const FontFace> chosen;
  for (const auto& [candidate, charset] : fallbacks.sorted) {
    // The coverage test comes first because it needs no file to be opened.
    if (!FcCharSetHasChar(static_cast<FcCharSet*>(charset), FcChar32(code))) continue;
    if (candidate.file == face.File() && candidate.index == face.Index()) continue;
    // The opened face is asked as well, since only a nonzero glyph in it can show the character.
    // GlyphOf locks the face's own mutex, not lock_.
    if ((chosen = Open(candidate)) && chosen->GlyphOf(code) != 0) break;
    // Without this reset, a last face lacking the glyph would be returned as the answer.
    chosen = nullptr;
  }
  if (!chosen) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    Journal::Write("fonts", std::string("no font on this machine has the character ") + text + " (text in " +
                                face.FamilyName() + " " + face.StyleName() + "): it is drawn as the missing glyph");
  }
  // A null result is stored too, so the search and the journal entry are not repeated for this
  // character with the same family and style.
  fallbacks.chosen.emplace(code, chosen);
  return chosen;
}

}  // namespace hs::fonts
