#pragma once
// One face of a font file on the machine, measured and shaped the way it is drawn (host-internal).

#include "host/base/HostTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hs::fonts {

// A glyph of shaped text: its index in the face, the index of the first UTF-16 unit of the
// characters it shows (its cluster), and its advance and offsets in ems.
struct ShapedGlyph {
  int32 glyph = 0;
  int32 cluster = 0;
  double advance = 0;
  double xOffset = 0;
  double yOffset = 0;
};

// The OpenType features shaping applies: pair kerning and the standard ligatures.
struct ShapeFeatures {
  bool kerning = true;
  bool ligatures = true;
};

// A FreeType face of a font file, shaped with HarfBuzz on that face: the advances composition
// measures are the font's own, unhinted, as MuPDF draws the same file. Shared between threads
// (shaping locks the face); not copyable.
class FontFace {
public:
  // The largest font file a face is read from.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

  // The face of the file, or null when it is no regular file, is larger than kMaxFileBytes,
  // FreeType cannot read it, or HarfBuzz cannot subset it (its tables are damaged): a PDF could
  // not embed it.
  static std::shared_ptr<FontFace> Open(const std::string& file, int32 index);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& File() const { return file_; }
  int32 Index() const { return index_; }
  // The face's PostScript name ("NimbusSans-Regular"), its family and style as the file names them.
  const std::string& PostScriptName() const { return postScriptName_; }
  const std::string& FamilyName() const { return familyName_; }
  const std::string& StyleName() const { return styleName_; }
  // Above and below the baseline, in ems, both positive.
  double Ascent() const { return ascent_; }
  double Descent() const { return descent_; }

  // The glyphs of the UTF-16 text in logical order (left to right), clusters counted in units of
  // the text.
  std::vector<ShapedGlyph> Shape(std::u16string_view text, ShapeFeatures features = {}) const;
  // The advance of the shaped text, in ems.
  double Measure(std::u16string_view text, ShapeFeatures features = {}) const;
  // The face's glyph for the code point; 0 (the missing glyph) when it has none.
  int32 GlyphOf(char32_t code) const;
  // The glyph's own advance, in ems.
  double AdvanceOf(int32 glyph) const;

private:
  FontFace() = default;

  std::string file_;
  int32 index_ = 0;
  std::string postScriptName_;
  std::string familyName_;
  std::string styleName_;
  double ascent_ = 0.75;
  double descent_ = 0.25;
  double unitsPerEm_ = 1000;
  // FreeType's face and HarfBuzz's font on it; a FreeType face is used by one thread at a time.
  void* ftFace_ = nullptr;
  void* hbFont_ = nullptr;
  mutable std::mutex lock_;
};

}  // namespace hs::fonts
