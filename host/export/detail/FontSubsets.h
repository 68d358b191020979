#pragma once
// The glyphs a PDF's text uses, and the subsets of its fonts made from them (host-internal).

#include "host/export/detail/Painter.h"

#include <map>
#include <memory>
#include <string>

struct fz_context;
struct pdf_document;

namespace hs::exporting {

// Collects, face by face, the glyphs drawn into a PDF and the text each shows; then replaces each
// embedded font of the PDF (a Type 0 font MuPDF wrote for a face, named by its PostScript name)
// by the subset of the glyphs it drew: the font file keeps only those glyphs' outlines (glyph
// indices kept, so the page contents stay as they are), the widths list only them, the
// character map maps them to the text they show (a ligature to its characters), and the font's
// name gets the six-letter tag of a subset ("ABCDEF+NimbusSans-Regular"). Not thread-safe.
class FontSubsets {
public:
  void Add(const TextGlyphs& glyphs);
  void Merge(const FontSubsets& other);
  bool Empty() const { return faces_.empty(); }

  // False with the error text when MuPDF failed; fonts of faces no glyph was recorded for, and a
  // font HarfBuzz cannot subset for its glyphs, are left whole.
  bool Apply(fz_context* ctx, pdf_document* document, std::string& error) const;

private:
  struct Use {
    std::shared_ptr<const fonts::FontFace> face;
    std::map<int32, std::u16string> glyphs;
  };
  // By PostScript name, as the PDF names the font.
  std::map<std::string, Use> faces_;
};

}  // namespace hs::exporting
