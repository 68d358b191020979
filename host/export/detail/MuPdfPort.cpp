// The render port over a MuPDF device. As in the rest of the MuPDF side, no C++ object with a
// destructor lives inside an fz_try block and no C++ exception crosses one.

#include "host/export/detail/MuPdfPort.h"

#include "host/base/PMString.h"
#include "host/export/detail/FontSubsets.h"
#include "host/base/detail/MuPdfHelpers.h"
#include "host/fonts/detail/FontFace.h"
#include "host/fonts/detail/FontSource.h"

#include <algorithm>

#include <mupdf/fitz.h>

namespace hs::exporting {

namespace {

// Turns port calls into fills, strokes and glyph runs on a MuPDF device. Path calls gather
// segments in path_, which the next fill or stroke paints and drops, while rectangles use a path
// of their own and leave path_ alone. Each paint reads the colour, opacity and transform in force
// at that moment. Text is shaped by the selected face, then handed to FillGlyphs, which depends on
// no port state. A MuPDF failure is turned into text inside the call where it happens, and the
// port keeps the first.
float Unit(PMReal value) { return std::clamp(float(value), 0.0f, 1.0f); }

// The face a font name ("Arial", "Arial Bold") is drawn with: the longest leading run of its words
// that names an installed family, the rest its style; else the default family's substitute.
std::shared_ptr<const fonts::FontFace> FaceOfFontName(const std::string& name) {
  fonts::FontSource& source = fonts::FontSource::Shared();
  // "Arial Bold" is tried whole, then rfind from index 9 finds the space at 5 and "Arial" is
  // tried, leaving "Bold" as the style. The end > 0 test stops at an empty name or a leading
  // space, before end - 1 could wrap.
  for (std::size_t end = name.size(); end != std::string::npos && end > 0; end = name.rfind(' ', end - 1)) {
    const std::string family = name.substr(0, end);
    if (!source.IsInstalled(family)) continue;
    return source.FaceFor(family, end < name.size() ? name.substr(end + 1) : std::string("Regular"));
  }
  return source.FaceFor(name, "Regular");
}

}  // namespace

// The path is dropped through ctx_, so the context must outlive the port.
MuPdfPort::~MuPdfPort() { DropPath(); }

void MuPdfPort::DropPath() {
  if (path_) fz_drop_path(ctx_, path_);
  // Cleared so that the next segment starts a new path and nothing is dropped twice.
  path_ = nullptr;
}

// Call it only from an fz_catch block, since it reads the error the context has just caught.
void MuPdfPort::Fail() {
  if (error_.empty()) error_ = std::string("drawing failed: ") + fz_caught_message(ctx_);
}

// The build step runs inside fz_try, so it must neither throw a C++ exception nor create an object
// with a destructor; the lambdas passed here capture only numbers.
template <class Build>
void MuPdfPort::AddToPath(Build build) {
  fz_context* ctx = ctx_;
  fz_path* path = path_;
  // MuPDF errors jump out of the try block; without fz_var the pointer assigned in there could be
  // lost after the jump.
  fz_var(path);
  fz_try(ctx) {
    if (!path) path = fz_new_path(ctx);
    build(ctx, path);
  }
  fz_catch(ctx) { Fail(); }
  // Stored after a failure too: a path created before the build step failed still has its owner.
  path_ = path;
}

void MuPdfPort::NewPath(int32) {
  DropPath();
  // The empty build step creates the path at once, so ClosePath finds one even before a segment is
  // added.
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
  // Without the test AddToPath would create a path merely to close it.
  if (path_) AddToPath([](fz_context* ctx, fz_path* path) { fz_closepath(ctx, path); });
}

void MuPdfPort::GRestore() {
  // A restore without a matching save changes nothing. The transform and the path are not part of
  // the saved state, so they stay as they are.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

// The flag is ignored: one opacity serves fills, strokes and text.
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
  // Counted before MuPDF is called, so a paint that fails counts as well.
  ++painted_;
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
      // The 0 selects the nonzero winding rule rather than even-odd.
      fz_fill_path(ctx, dev, path, 0, ctm, fz_device_rgb(ctx), rgb, alpha, fz_default_color_params);
    }
  }
  // Runs on success and failure alike; the state is still null for a fill, which the drop accepts.
  fz_always(ctx) { fz_drop_stroke_state(ctx, strokeState); }
  fz_catch(ctx) { Fail(); }
}

void MuPdfPort::FillPath() {
  Paint(path_, false);
  // The path is used up, so filling and stroking one shape takes building it twice.
  DropPath();
}

void MuPdfPort::StrokePath() {
  Paint(path_, true);
  DropPath();
}

void MuPdfPort::FillRect(PMReal x, PMReal y, PMReal width, PMReal height) {
  // The size becomes edges: x 10 and width 30 give a right edge of 40.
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
  // Paint leaves the path to its caller, so it is released here.
  if (path) fz_drop_path(ctx, path);
}

void MuPdfPort::SelectFont(const std::string& font, PMReal size) {
  state_.face = FaceOfFontName(font);
  state_.size = float(size);
}

void MuPdfPort::ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32, int32, int32) {
  // Written as a negated comparison so that a NaN size is turned away too.
  if (!text || count <= 0 || !(state_.size > 0)) return;
  // Text shown before any SelectFont gets the default face, which then stays in the state.
  if (!state_.face) state_.face = FaceOfFontName({});
  if (!state_.face) return;
  const std::u16string units(text, std::size_t(count));
  TextGlyphs glyphs;
  glyphs.face = state_.face;
  glyphs.size = state_.size;
  PMReal pen = x;
  int32 cluster = -1;
  const std::vector<fonts::ShapedGlyph> shaped = state_.face->Shape(units);
  for (std::size_t g = 0; g < shaped.size(); ++g) {
    glyphs.glyphs.push_back(shaped[g].glyph);
    // Offsets are fractions of the size: 0.1 at size 12 moves the glyph 1.2. yOffset counts
    // upwards while y grows downwards, hence the minus.
    glyphs.origins.push_back(PMPoint{pen + shaped[g].xOffset * state_.size, y - shaped[g].yOffset * state_.size});
    std::u16string shown;
    if (shaped[g].cluster != cluster) {
      const int32 next = g + 1 < shaped.size() && shaped[g + 1].cluster > shaped[g].cluster ? shaped[g + 1].cluster
                                                                                           : int32(units.size());
      shown = units.substr(std::size_t(shaped[g].cluster), std::size_t(std::max(0, next - shaped[g].cluster)));
      cluster = shaped[g].cluster;
    }
    // One entry per glyph, empty for the later glyphs of a cluster, keeps the texts parallel to
    // the glyphs, as FillGlyphs requires.
    glyphs.texts.push_back(std::move(shown));
    pen += shaped[g].advance * state_.size;
  }
  if (uses_) uses_->Add(glyphs);
  ++painted_;
  const std::string failed = FillGlyphs(ctx_, dev_, transform_, glyphs, state_.rgb, state_.alpha);
  if (!failed.empty() && error_.empty()) error_ = "drawing failed: " + failed;
}

std::string FillGlyphs(fz_context* ctx, fz_device* dev, const PMMatrix& toSpread, const TextGlyphs& glyphs,
                       const float rgb[3], float alpha) {
  if (!glyphs.face || glyphs.glyphs.empty()) return {};
  const fz_matrix ctm = ToFz(toSpread);
  const float em = float(glyphs.size), wide = float(glyphs.size * glyphs.horizontalScale);
  // The key string is built before the try block, and the block itself sees only plain pointers
  // and numbers.
  const std::string key = FontKey(glyphs.face->File(), glyphs.face->Index());
  const char* file = glyphs.face->File().c_str();
  const char* name = glyphs.face->PostScriptName().c_str();
  const int index = glyphs.face->Index();
  const int32* ids = glyphs.glyphs.data();
  const PMPoint* origins = glyphs.origins.data();
  const std::size_t count = std::min(glyphs.glyphs.size(), glyphs.origins.size());
  // Texts are used only when they cover every glyph drawn: 3 texts for 5 glyphs are ignored, and
  // each glyph then passes 0 as its character.
  const std::u16string* texts = glyphs.texts.size() >= count ? glyphs.texts.data() : nullptr;
  const char* failed = nullptr;
  fz_font* face = nullptr;
  fz_text* shown = nullptr;
  fz_var(face);
  fz_var(shown);
  fz_var(failed);
  fz_try(ctx) {
    face = ContextFont(ctx, key, file, index, name);
    shown = fz_new_text(ctx);
    for (std::size_t i = 0; i < count; ++i) {
      const int unicode = texts && !texts[i].empty() ? int(texts[i][0]) : 0;
      // Glyph outlines have y upwards, so the height is negated: size 12 at horizontal scale 0.5
      // gives 6 across and -12 down, placed at the origin.
      fz_show_glyph(ctx, shown, face, fz_make_matrix(wide, 0, 0, -em, float(origins[i].x), float(origins[i].y)), ids[i],
                    unicode, 0, 0, FZ_BIDI_LTR, FZ_LANG_UNSET);
    }
    fz_fill_text(ctx, dev, shown, ctm, fz_device_rgb(ctx), rgb, alpha, fz_default_color_params);
  }
  fz_always(ctx) {
    fz_drop_text(ctx, shown);
    fz_drop_font(ctx, face);
  }
  fz_catch(ctx) { failed = fz_caught_message(ctx); }
  // The message belongs to the context, so it is copied before another MuPDF call can replace it.
  return failed ? std::string(failed) : std::string();
}

}  // namespace hs::exporting
