#include "host/fonts/detail/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-subset.h>
#include <hb.h>

#include <filesystem>
#include <system_error>

namespace hs::fonts {

namespace {

// One FreeType library for every face; FreeType wants face creation on a library serialised.
struct Library {
  FT_Library library = nullptr;
  std::mutex lock;
  Library() { FT_Init_FreeType(&library); }
  ~Library() {
    if (library) FT_Done_FreeType(library);
  }
};

// Never destroyed: faces held by other static objects go after it at exit.
Library& SharedLibrary() {
  static Library* library = new Library();
  return *library;
}

// Whether HarfBuzz can subset the face as a PDF embeds it: the missing glyph and those of the
// printable ASCII characters, kept at their indices. A face damaged in its tables fails here.
bool Subsettable(const std::string& file, int32 index, FT_Face face) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!blob) return false;
  hb_face_t* source = hb_face_create(blob, unsigned(index));
  hb_blob_destroy(blob);
  bool subset = false;
  if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
    hb_set_t* keep = hb_subset_input_glyph_set(input);
    hb_set_add(keep, 0);
    for (FT_ULong code = 0x20; code < 0x7F; ++code) hb_set_add(keep, FT_Get_Char_Index(face, code));
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    if (hb_face_t* made = hb_subset_or_fail(source, input)) {
      subset = true;
      hb_face_destroy(made);
    }
    hb_subset_input_destroy(input);
  }
  hb_face_destroy(source);
  return subset;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::string& file, int32 index) {
  Library& shared = SharedLibrary();
  if (!shared.library) return nullptr;
  // A PDF embeds the whole file before it keeps a subset: its size is bounded.
  std::error_code error;
  const std::filesystem::path path(file);
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxFileBytes ||
      error) {
    return nullptr;
  }
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> guard(shared.lock);
    if (FT_New_Face(shared.library, file.c_str(), index, &face) != 0) return nullptr;
  }
  if (!face->units_per_EM || !Subsettable(file, index, face)) {
    std::lock_guard<std::mutex> guard(shared.lock);
    FT_Done_Face(face);
    return nullptr;
  }
  std::shared_ptr<FontFace> made(new FontFace());
  made->file_ = file;
  made->index_ = index;
  made->unitsPerEm_ = face->units_per_EM;
  if (const char* name = FT_Get_Postscript_Name(face)) made->postScriptName_ = name;
  if (face->family_name) made->familyName_ = face->family_name;
  if (face->style_name) made->styleName_ = face->style_name;
  if (face->ascender > 0) made->ascent_ = face->ascender / made->unitsPerEm_;
  if (face->descender < 0) made->descent_ = -face->descender / made->unitsPerEm_;
  // At one pixel per font unit (26.6: 64 per unit), unhinted, HarfBuzz answers the font's own
  // advances in 64ths of a unit.
  FT_Set_Char_Size(face, 0, FT_F26Dot6(face->units_per_EM) * 64, 72, 72);
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  made->ftFace_ = face;
  made->hbFont_ = font;
  // The font holds its own reference to the face.
  FT_Done_Face(face);
  return made;
}

FontFace::~FontFace() {
  if (hbFont_) {
    std::lock_guard<std::mutex> guard(SharedLibrary().lock);
    hb_font_destroy(static_cast<hb_font_t*>(hbFont_));
  }
}

std::vector<ShapedGlyph> FontFace::Shape(std::u16string_view text, ShapeFeatures features) const {
  std::vector<ShapedGlyph> glyphs;
  if (text.empty() || !hbFont_) return glyphs;
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0, int(text.size()));
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  const hb_feature_t settings[] = {
      {HB_TAG('k', 'e', 'r', 'n'), features.kerning ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('l', 'i', 'g', 'a'), features.ligatures ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('c', 'l', 'i', 'g'), features.ligatures ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
  };
  {
    std::lock_guard<std::mutex> guard(lock_);
    hb_shape(static_cast<hb_font_t*>(hbFont_), buffer, settings, sizeof settings / sizeof settings[0]);
  }
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
  const double scale = 64.0 * unitsPerEm_;
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    glyphs.push_back({int32(info[i].codepoint), int32(info[i].cluster), position[i].x_advance / scale,
                      position[i].x_offset / scale, position[i].y_offset / scale});
  }
  hb_buffer_destroy(buffer);
  return glyphs;
}

double FontFace::Measure(std::u16string_view text, ShapeFeatures features) const {
  double width = 0;
  for (const ShapedGlyph& glyph : Shape(text, features)) width += glyph.advance;
  return width;
}

int32 FontFace::GlyphOf(char32_t code) const {
  if (!hbFont_) return 0;
  hb_codepoint_t glyph = 0;
  std::lock_guard<std::mutex> guard(lock_);
  return hb_font_get_nominal_glyph(static_cast<hb_font_t*>(hbFont_), code, &glyph) ? int32(glyph) : 0;
}

double FontFace::AdvanceOf(int32 glyph) const {
  if (!hbFont_ || glyph < 0) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  return hb_font_get_glyph_h_advance(static_cast<hb_font_t*>(hbFont_), hb_codepoint_t(glyph)) / (64.0 * unitsPerEm_);
}

}  // namespace hs::fonts
