#pragma once
// What the host's MuPDF files share (host-internal; brings in MuPDF's header, whose plain-word
// macros keep its includers out of unity units where they would clash).

#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"

#include <mupdf/fitz.h>

#include <string>
#include <vector>

namespace hs::exporting {

inline fz_matrix ToFz(const PMMatrix& m) {
  return fz_make_matrix(float(m.A()), float(m.B()), float(m.C()), float(m.D()), float(m.TX()), float(m.TY()));
}
inline fz_rect ToFz(const PMRect& r) { return fz_make_rect(float(r.left), float(r.top), float(r.right), float(r.bottom)); }

// A MuPDF context whose messages stay out of the host's output; get() is null when MuPDF could
// not make one. It keeps the fonts text was drawn with (see ContextFont), so a drawing or PDF
// loads each font file once, and a PDF's text in one face selects and embeds one font object.
class QuietContext {
public:
  QuietContext() : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {
    if (!ctx_) return;
    fz_set_warning_callback(ctx_, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(ctx_, [](void*, const char*) {}, nullptr);
    fz_set_user_context(ctx_, &fonts_);
  }
  ~QuietContext() {
    if (!ctx_) return;
    for (fz_font* font : fonts_.faces) fz_drop_font(ctx_, font);
    fz_drop_context(ctx_);
  }
  QuietContext(const QuietContext&) = delete;
  QuietContext& operator=(const QuietContext&) = delete;
  fz_context* get() const { return ctx_; }

  // The fonts of a context, by file and face index (a handful at most).
  struct Fonts {
    std::vector<std::string> keys;
    std::vector<fz_font*> faces;
  };

private:
  Fonts fonts_;
  fz_context* ctx_;
};

// The font of the face's file, named by its PostScript name, a new reference (drop it): the one
// the QuietContext keeps, loaded on first use; in another context a new font each time. key names
// the file and face (FontKey, made outside any fz_try). Throws as MuPDF does.
inline std::string FontKey(const std::string& file, int index) { return file + '\n' + std::to_string(index); }
inline fz_font* ContextFont(fz_context* ctx, const std::string& key, const char* file, int index, const char* name) {
  auto* fonts = static_cast<QuietContext::Fonts*>(fz_user_context(ctx));
  if (!fonts) return fz_new_font_from_file(ctx, name, file, index, 0);
  for (std::size_t i = 0; i < fonts->keys.size(); ++i) {
    if (fonts->keys[i] == key) return fz_keep_font(ctx, fonts->faces[i]);
  }
  fz_font* font = fz_new_font_from_file(ctx, name, file, index, 0);
  try {
    fonts->keys.push_back(key);
    fonts->faces.push_back(font);
  } catch (...) {
    if (fonts->keys.size() > fonts->faces.size()) fonts->keys.pop_back();
    return font;
  }
  return fz_keep_font(ctx, font);
}

}  // namespace hs::exporting
