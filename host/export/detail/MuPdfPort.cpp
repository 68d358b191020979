// The render port over a MuPDF device. As in the rest of the MuPDF side, no C++ object with a
// destructor lives inside an fz_try block and no C++ exception crosses one.

#include "host/export/detail/MuPdfPort.h"

#include "host/base/PMString.h"
#include "host/export/detail/MuPdfHelpers.h"
#include "host/export/detail/PageWalk.h"

#include <algorithm>

#include <mupdf/fitz.h>

namespace hs::exporting {

namespace {

float Unit(PMReal value) { return std::clamp(float(value), 0.0f, 1.0f); }

}  // namespace

MuPdfPort::~MuPdfPort() { DropPath(); }

void MuPdfPort::DropPath() {
  if (path_) fz_drop_path(ctx_, path_);
  path_ = nullptr;
}

void MuPdfPort::Fail() {
  if (error_.empty()) error_ = std::string("drawing failed: ") + fz_caught_message(ctx_);
}

template <class Build>
void MuPdfPort::AddToPath(Build build) {
  fz_context* ctx = ctx_;
  fz_path* path = path_;
  fz_var(path);
  fz_try(ctx) {
    if (!path) path = fz_new_path(ctx);
    build(ctx, path);
  }
  fz_catch(ctx) { Fail(); }
  path_ = path;
}

void MuPdfPort::NewPath(int32) {
  DropPath();
  AddToPath([](fz_context*, fz_path*) {});
}

void MuPdfPort::MoveTo(PMReal x, PMReal y) {
  AddToPath([&](fz_context* ctx, fz_path* path) { fz_moveto(ctx, path, float(x), float(y)); });
}

void MuPdfPort::LineTo(PMReal x, PMReal y) {
  AddToPath([&](fz_context* ctx, fz_path* path) { fz_lineto(ctx, path, float(x), float(y)); });
}

void MuPdfPort::CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  AddToPath([&](fz_context* ctx, fz_path* path) {
    fz_curveto(ctx, path, float(x1), float(y1), float(x2), float(y2), float(x3), float(y3));
  });
}

void MuPdfPort::CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  AddToPath([&](fz_context* ctx, fz_path* path) { fz_curvetov(ctx, path, float(x2), float(y2), float(x3), float(y3)); });
}

void MuPdfPort::ClosePath() {
  if (path_) AddToPath([](fz_context* ctx, fz_path* path) { fz_closepath(ctx, path); });
}

void MuPdfPort::GRestore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

void MuPdfPort::SetOpacity(PMReal alpha, bool16) { state_.alpha = Unit(alpha); }

void MuPdfPort::SetRGBColor(PMReal red, PMReal green, PMReal blue) {
  state_.rgb[0] = Unit(red);
  state_.rgb[1] = Unit(green);
  state_.rgb[2] = Unit(blue);
}

void MuPdfPort::Paint(fz_path* path, bool stroke) {
  if (!path) return;
  fz_context* ctx = ctx_;
  fz_device* dev = dev_;
  const fz_matrix ctm = ToFz(transform_);
  const float* rgb = state_.rgb;
  const float alpha = state_.alpha, width = state_.width;
  fz_stroke_state* strokeState = nullptr;
  fz_var(strokeState);
  fz_try(ctx) {
    if (stroke) {
      strokeState = fz_new_stroke_state(ctx);
      strokeState->linewidth = width;
      fz_stroke_path(ctx, dev, path, strokeState, ctm, fz_device_rgb(ctx), rgb, alpha, fz_default_color_params);
    } else {
      fz_fill_path(ctx, dev, path, 0, ctm, fz_device_rgb(ctx), rgb, alpha, fz_default_color_params);
    }
  }
  fz_always(ctx) { fz_drop_stroke_state(ctx, strokeState); }
  fz_catch(ctx) { Fail(); }
}

void MuPdfPort::FillPath() {
  Paint(path_, false);
  DropPath();
}

void MuPdfPort::StrokePath() {
  Paint(path_, true);
  DropPath();
}

void MuPdfPort::FillRect(PMReal x, PMReal y, PMReal width, PMReal height) {
  StrokeOrFillRect(x, y, x + width, y + height, false);
}

void MuPdfPort::StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) {
  StrokeOrFillRect(left, top, right, bottom, true);
}

void MuPdfPort::StrokeOrFillRect(PMReal left, PMReal top, PMReal right, PMReal bottom, bool stroke) {
  fz_context* ctx = ctx_;
  const float x0 = float(left), y0 = float(top), x1 = float(right), y1 = float(bottom);
  fz_path* path = nullptr;
  fz_var(path);
  fz_try(ctx) {
    path = fz_new_path(ctx);
    fz_rectto(ctx, path, x0, y0, x1, y1);
  }
  fz_catch(ctx) { Fail(); }
  Paint(path, stroke);
  if (path) fz_drop_path(ctx, path);
}

void MuPdfPort::SelectFont(const std::string& font, PMReal size) {
  state_.font = Base14Font(font, false, false);
  state_.size = float(size);
}

void MuPdfPort::ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32, int32, int32) {
  if (!text || count <= 0 || !(state_.size > 0)) return;
  const std::string utf8 = PMString::FromUTF16(std::u16string(text, std::size_t(count))).GetUTF8String();
  const std::string failed = FillText(ctx_, dev_, transform_, state_.font, state_.size, x, y, utf8, state_.rgb, state_.alpha);
  if (!failed.empty() && error_.empty()) error_ = "drawing failed: " + failed;
}

std::string FillText(fz_context* ctx, fz_device* dev, const PMMatrix& toSpread, const std::string& font, PMReal size,
                     PMReal x, PMReal baseline, const std::string& utf8, const float rgb[3], float alpha) {
  const fz_matrix ctm = ToFz(toSpread);
  const float em = float(size), left = float(x), base = float(baseline);
  const char* fontName = font.c_str();
  const char* chars = utf8.c_str();
  const char* failed = nullptr;
  fz_font* face = nullptr;
  fz_text* shown = nullptr;
  fz_var(face);
  fz_var(shown);
  fz_var(failed);
  fz_try(ctx) {
    face = ContextFont(ctx, fontName);
    shown = fz_new_text(ctx);
    fz_show_string(ctx, shown, face, fz_make_matrix(em, 0, 0, -em, left, base), chars, 0, 0, FZ_BIDI_LTR, FZ_LANG_UNSET);
    fz_fill_text(ctx, dev, shown, ctm, fz_device_rgb(ctx), rgb, alpha, fz_default_color_params);
  }
  fz_always(ctx) {
    fz_drop_text(ctx, shown);
    fz_drop_font(ctx, face);
  }
  fz_catch(ctx) { failed = fz_caught_message(ctx); }
  return failed ? std::string(failed) : std::string();
}

}  // namespace hs::exporting
