// The subsets of a PDF's fonts. As in the rest of the MuPDF side, no C++ object with a destructor
// lives inside an fz_try block and no C++ exception crosses one.

#include "host/export/detail/FontSubsets.h"

#include "host/fonts/detail/FontFace.h"
#include "host/journal/Journal.h"

#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace hs::exporting {

namespace {

constexpr std::size_t kMaxName = 256;

// The faces this thread subsets, each loaded once and prepared for repeated subsetting (HarfBuzz
// keeps what it reads of the face's tables for the next subset): the PDFs of page after page draw
// the same few faces, and reading, mapping and unmapping a face's file for every PDF took a tenth of
// their time. A face's file is taken to stay as it is while the host runs, as the host's font list
// takes it. The faces used longest ago go first.
class KeptFaces {
public:
  KeptFaces() = default;
  KeptFaces(const KeptFaces&) = delete;
  KeptFaces& operator=(const KeptFaces&) = delete;
  ~KeptFaces() {
    for (const auto& [key, face] : kept_) hb_face_destroy(face);
  }

  // The face of the file and index, kept; null when the file cannot be read.
  hb_face_t* Get(const std::string& file, int32 index) {
    std::string key = file;
    key += '\0';
    key += std::to_string(index);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->first == key) {
        kept_.splice(kept_.begin(), kept_, it);
        return kept_.front().second;
      }
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) return nullptr;
    hb_face_t* source = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    hb_face_t* prepared = hb_subset_preprocess(source);
    hb_face_destroy(source);
    kept_.emplace_front(std::move(key), prepared);
    if (kept_.size() > kKept) {
      hb_face_destroy(kept_.back().second);
      kept_.pop_back();
    }
    return prepared;
  }

private:
  static constexpr std::size_t kKept = 8;
  std::list<std::pair<std::string, hb_face_t*>> kept_;
};

KeptFaces& ThreadFaces() {
  thread_local KeptFaces faces;
  return faces;
}

// The font file of the face with only the glyphs (and the missing glyph), their indices kept;
// empty when HarfBuzz cannot subset it. cffOnly: the bare CFF table (a FontFile3 of subtype
// CIDFontType0C or Type1C).
std::string Subset(const fonts::FontFace& face, const std::map<int32, std::u16string>& glyphs, bool cffOnly) {
  hb_face_t* source = ThreadFaces().Get(face.File(), face.Index());
  if (!source) return {};
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  std::string bytes;
  if (input) {
    hb_set_t* keep = hb_subset_input_glyph_set(input);
    hb_set_add(keep, 0);
    for (const auto& [glyph, text] : glyphs) hb_set_add(keep, hb_codepoint_t(glyph));
    // The text's shaping is done: the PDF needs outlines and metrics only.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                         HB_TAG('k', 'e', 'r', 'n'), HB_TAG('D', 'S', 'I', 'G')}) {
      hb_set_add(drop, tag);
    }
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    if (hb_face_t* subset = hb_subset_or_fail(source, input)) {
      hb_blob_t* out = cffOnly ? hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' ')) : hb_face_reference_blob(subset);
      unsigned length = 0;
      const char* data = hb_blob_get_data(out, &length);
      if (data && length > 0) bytes.assign(data, length);
      hb_blob_destroy(out);
      hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
  }
  return bytes;
}

// The subsets this thread made last, by face, glyphs and form: the PDFs of one page check-in (one
// per preset) draw the same glyphs of the same faces, and each font is subset once for all of them.
class RecentSubsets {
public:
  const std::string& Get(const fonts::FontFace& face, const std::map<int32, std::u16string>& glyphs, bool cffOnly) {
    std::string key = face.File();
    key += '\0';
    key += std::to_string(face.Index());
    key += cffOnly ? 'c' : 'f';
    for (const auto& [glyph, text] : glyphs) {
      key += ',';
      key += std::to_string(glyph);
    }
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->first == key) {
        kept_.splice(kept_.begin(), kept_, it);
        return kept_.front().second;
      }
    }
    kept_.emplace_front(std::move(key), Subset(face, glyphs, cffOnly));
    if (kept_.size() > kKept) kept_.pop_back();
    return kept_.front().second;
  }

private:
  static constexpr std::size_t kKept = 16;
  std::list<std::pair<std::string, std::string>> kept_;
};

RecentSubsets& ThreadSubsets() {
  thread_local RecentSubsets subsets;
  return subsets;
}

// Six capital letters from the name and the glyphs, the same for the same subset.
std::string Tag(const std::string& name, const std::map<int32, std::u16string>& glyphs) {
  uint64_t hash = 1469598103934665603ULL;
  const auto mix = [&](uint64_t value) {
    hash ^= value;
    hash *= 1099511628211ULL;
  };
  for (char c : name) mix(static_cast<unsigned char>(c));
  for (const auto& [glyph, text] : glyphs) mix(uint64_t(glyph));
  std::string tag(6, 'A');
  for (char& c : tag) {
    c = char('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

void AppendHex(std::string& out, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  out += text;
}

// The character map from the glyphs to the text they show.
std::string ToUnicode(const std::map<int32, std::u16string>& glyphs) {
  std::vector<std::pair<int32, const std::u16string*>> mapped;
  for (const auto& [glyph, text] : glyphs) {
    // The missing glyph (0) stands for whatever no face has: it maps to no text.
    if (!text.empty() && glyph > 0 && glyph <= 0xFFFF) mapped.emplace_back(glyph, &text);
  }
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo <</Registry(Adobe)/Ordering(UCS)/Supplement 0>> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  for (std::size_t first = 0; first < mapped.size(); first += 100) {
    const std::size_t count = std::min<std::size_t>(100, mapped.size() - first);
    map += std::to_string(count) + " beginbfchar\n";
    for (std::size_t i = first; i < first + count; ++i) {
      map += '<';
      AppendHex(map, unsigned(mapped[i].first));
      map += "> <";
      for (char16_t unit : *mapped[i].second) AppendHex(map, unit);
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return map;
}

// A Type 0 font object of the document and what it refers to.
struct FoundFont {
  int number = 0;
  char name[kMaxName] = {};
  // 2 FontFile2 (TrueType), 3 FontFile3; for 3, whether its subtype is OpenType.
  int fileKind = 0;
  bool openType = false;
};

// The Type 0 fonts of the document with an embedded font file; false with the error text when
// MuPDF failed.
bool FindFonts(fz_context* ctx, pdf_document* document, std::vector<FoundFont>& found, std::string& error) {
  const int count = pdf_xref_len(ctx, document);
  for (int number = 1; number < count; ++number) {
    FoundFont font;
    font.number = number;
    bool isFont = false;
    bool failed = false;
    fz_try(ctx) {
      pdf_obj* object = pdf_load_object(ctx, document, number);
      if (pdf_is_dict(ctx, object) && pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Subtype)), PDF_NAME(Type0))) {
        pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, object, PDF_NAME(DescendantFonts)), 0);
        pdf_obj* descriptor = pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor));
        const char* name = pdf_to_name(ctx, pdf_dict_get(ctx, object, PDF_NAME(BaseFont)));
        std::strncpy(font.name, name, kMaxName - 1);
        if (pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2))) {
          font.fileKind = 2;
        } else if (pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3))) {
          font.fileKind = 3;
          font.openType = pdf_name_eq(ctx, pdf_dict_get(ctx, file, PDF_NAME(Subtype)), PDF_NAME(OpenType));
        }
        isFont = font.fileKind != 0;
      }
      pdf_drop_obj(ctx, object);
    }
    fz_catch(ctx) { failed = true; }
    if (failed) {
      error = std::string("cannot subset the fonts: ") + fz_caught_message(ctx);
      return false;
    }
    if (isFont) found.push_back(font);
  }
  return true;
}

}  // namespace

void FontSubsets::Add(const TextGlyphs& glyphs) {
  if (!glyphs.face) return;
  Use& use = faces_[glyphs.face->PostScriptName()];
  if (!use.face) use.face = glyphs.face;
  for (std::size_t i = 0; i < glyphs.glyphs.size(); ++i) {
    std::u16string& text = use.glyphs[glyphs.glyphs[i]];
    if (text.empty() && i < glyphs.texts.size()) text = glyphs.texts[i];
  }
}

void FontSubsets::Merge(const FontSubsets& other) {
  for (const auto& [name, use] : other.faces_) {
    Use& mine = faces_[name];
    if (!mine.face) mine.face = use.face;
    for (const auto& [glyph, text] : use.glyphs) {
      std::u16string& kept = mine.glyphs[glyph];
      if (kept.empty()) kept = text;
    }
  }
}

bool FontSubsets::Apply(fz_context* ctx, pdf_document* document, std::string& error) const {
  if (faces_.empty()) return true;
  std::vector<FoundFont> found;
  if (!FindFonts(ctx, document, found, error)) return false;
  for (const FoundFont& font : found) {
    const auto use = faces_.find(font.name);
    if (use == faces_.end() || !use->second.face) continue;
    const std::map<int32, std::u16string>& glyphs = use->second.glyphs;
    const std::string& bytes = ThreadSubsets().Get(*use->second.face, glyphs, font.fileKind == 3 && !font.openType);
    if (bytes.empty()) {
      // A face that subsets as it opens (FontFace::Open) but not for these glyphs: the PDF keeps
      // the whole font as it embedded it.
      Journal::Write("export", std::string("the font ") + font.name + " is embedded whole: it cannot be subset");
      continue;
    }
    const std::string subsetName = Tag(font.name, glyphs) + "+" + font.name;
    const std::string map = ToUnicode(glyphs);
    std::vector<std::pair<int, int>> widths;
    for (const auto& [glyph, text] : glyphs) {
      widths.emplace_back(glyph, int(std::lround(use->second.face->AdvanceOf(glyph) * 1000)));
    }
    const int number = font.number, fileKind = font.fileKind;
    const char* name = subsetName.c_str();
    const unsigned char* fileData = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t fileSize = bytes.size();
    const unsigned char* mapData = reinterpret_cast<const unsigned char*>(map.data());
    const std::size_t mapSize = map.size();
    const std::pair<int, int>* width = widths.data();
    const std::size_t widthCount = widths.size();
    fz_buffer* buffer = nullptr;
    pdf_obj* object = nullptr;
    fz_var(buffer);
    fz_var(object);
    bool done = false;
    fz_var(done);
    fz_try(ctx) {
      object = pdf_load_object(ctx, document, number);
      pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, object, PDF_NAME(DescendantFonts)), 0);
      pdf_obj* descriptor = pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor));
      pdf_obj* file = pdf_dict_get(ctx, descriptor, fileKind == 2 ? PDF_NAME(FontFile2) : PDF_NAME(FontFile3));
      buffer = fz_new_buffer_from_copied_data(ctx, fileData, fileSize);
      pdf_update_stream(ctx, document, file, buffer, 0);
      if (pdf_dict_get(ctx, file, PDF_NAME(Length1))) pdf_dict_put_int(ctx, file, PDF_NAME(Length1), int64_t(fileSize));
      fz_drop_buffer(ctx, buffer);
      buffer = nullptr;
      if (pdf_obj* toUnicode = pdf_dict_get(ctx, object, PDF_NAME(ToUnicode))) {
        buffer = fz_new_buffer_from_copied_data(ctx, mapData, mapSize);
        pdf_update_stream(ctx, document, toUnicode, buffer, 0);
      }
      pdf_obj* w = pdf_dict_put_array(ctx, descendant, PDF_NAME(W), int(widthCount * 2));
      for (std::size_t i = 0; i < widthCount; ++i) {
        pdf_array_push_int(ctx, w, width[i].first);
        pdf_obj* one = pdf_array_push_array(ctx, w, 1);
        pdf_array_push_int(ctx, one, width[i].second);
      }
      pdf_dict_put_name(ctx, object, PDF_NAME(BaseFont), name);
      pdf_dict_put_name(ctx, descendant, PDF_NAME(BaseFont), name);
      pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), name);
      done = true;
    }
    fz_always(ctx) {
      fz_drop_buffer(ctx, buffer);
      pdf_drop_obj(ctx, object);
    }
    fz_catch(ctx) { error = std::string("cannot subset the fonts: ") + fz_caught_message(ctx); }
    if (!done) return false;
  }
  return true;
}

}  // namespace hs::exporting
