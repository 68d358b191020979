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
// not make one. It keeps the base-14 fonts text was drawn with (see ContextFont), so a drawing or
// PDF loads each font once, and a PDF's text in one font selects and embeds one font object.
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

  // The fonts of a context, by base-14 name (a handful at most).
  struct Fonts {
    std::vector<std::string> names;
    std::vector<fz_font*> faces;
  };

private:
  Fonts fonts_;
  fz_context* ctx_;
};

// The base-14 font of that name, a new reference (drop it): the one the QuietContext keeps, loaded
// on first use; in another context a new font each time. Throws as MuPDF does.
inline fz_font* ContextFont(fz_context* ctx, const char* name) {
  auto* fonts = static_cast<QuietContext::Fonts*>(fz_user_context(ctx));
  if (!fonts) return fz_new_base14_font(ctx, name);
  for (std::size_t i = 0; i < fonts->names.size(); ++i) {
    if (fonts->names[i] == name) return fz_keep_font(ctx, fonts->faces[i]);
  }
  fz_font* font = fz_new_base14_font(ctx, name);
  try {
    fonts->names.emplace_back(name);
    fonts->faces.push_back(font);
  } catch (...) {
    if (fonts->names.size() > fonts->faces.size()) fonts->names.pop_back();
    return font;
  }
  return fz_keep_font(ctx, font);
}

}  // namespace hs::exporting
