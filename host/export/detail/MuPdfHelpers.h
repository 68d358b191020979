#pragma once
// What the host's MuPDF files share (host-internal; brings in MuPDF's header, whose plain-word
// macros keep its includers out of unity units where they would clash).

#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"

#include <mupdf/fitz.h>

namespace hs::exporting {

inline fz_matrix ToFz(const PMMatrix& m) {
  return fz_make_matrix(float(m.A()), float(m.B()), float(m.C()), float(m.D()), float(m.TX()), float(m.TY()));
}
inline fz_rect ToFz(const PMRect& r) { return fz_make_rect(float(r.left), float(r.top), float(r.right), float(r.bottom)); }

// A MuPDF context whose messages stay out of the host's output; get() is null when MuPDF could
// not make one.
class QuietContext {
public:
  QuietContext() : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {
    if (!ctx_) return;
    fz_set_warning_callback(ctx_, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(ctx_, [](void*, const char*) {}, nullptr);
  }
  ~QuietContext() {
    if (ctx_) fz_drop_context(ctx_);
  }
  QuietContext(const QuietContext&) = delete;
  QuietContext& operator=(const QuietContext&) = delete;
  fz_context* get() const { return ctx_; }

private:
  fz_context* ctx_;
};

}  // namespace hs::exporting
