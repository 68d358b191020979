#pragma once
// A render port that draws onto a MuPDF device (host-internal).

#include "host/drawing/RenderPort.h"
#include "host/export/detail/Painter.h"

#include <memory>
#include <string>
#include <vector>

struct fz_context;
struct fz_device;
struct fz_path;

namespace hs::exporting {

class FontSubsets;

// Fills the glyphs through the matrix; the error text when MuPDF failed, else empty.
std::string FillGlyphs(fz_context* ctx, fz_device* dev, const PMMatrix& toSpread, const TextGlyphs& glyphs,
                       const float rgb[3], float alpha);

// Draws each call onto the device at once, in spread coordinates through the transform. Text is
// shaped in the machine's face of the selected font (a font name: a family and a style) and its
// glyphs recorded in uses, when given. MuPDF errors never escape: the first one is kept in Error()
// and later calls go on.
class MuPdfPort final : public RenderPort {
public:
  MuPdfPort(fz_context* ctx, fz_device* device, FontSubsets* uses = nullptr) : ctx_(ctx), dev_(device), uses_(uses) {}
  ~MuPdfPort() override;
  MuPdfPort(const MuPdfPort&) = delete;
  MuPdfPort& operator=(const MuPdfPort&) = delete;

  const std::string& Error() const { return error_; }
  // The calls from now on go to the device (the path being built, if any, stays).
  void SetDevice(fz_device* device) { dev_ = device; }
  // How many fills, strokes and texts went to the devices so far.
  uint64 PaintCount() const { return painted_; }

  void SetTransform(const PMMatrix& toSpread) override { transform_ = toSpread; }
  void NewPath(int32 pointCount) override;
  void MoveTo(PMReal x, PMReal y) override;
  void LineTo(PMReal x, PMReal y) override;
  void CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void ClosePath() override;
  void GSave() override { saved_.push_back(state_); }
  void GRestore() override;
  void SetLineWidth(PMReal width) override { state_.width = float(width); }
  void SetOpacity(PMReal alpha, bool16 fill) override;
  void SetRGBColor(PMReal red, PMReal green, PMReal blue) override;
  void FillPath() override;
  void StrokePath() override;
  void ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32 a, int32 b, int32 c) override;
  void SelectFont(const std::string& font, PMReal size) override;
  void FillRect(PMReal x, PMReal y, PMReal width, PMReal height) override;
  void StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) override;

private:
  struct State {
    float rgb[3] = {0, 0, 0};
    float alpha = 1;
    float width = 1;
    std::shared_ptr<const fonts::FontFace> face;
    float size = 12;
  };
  // Adds to the current path (made when there is none).
  template <class Build>
  void AddToPath(Build build);
  // Fills or strokes the path with the current state (the path stays the caller's).
  void Paint(fz_path* path, bool stroke);
  void StrokeOrFillRect(PMReal left, PMReal top, PMReal right, PMReal bottom, bool stroke);
  void DropPath();
  void Fail();

  fz_context* ctx_;
  fz_device* dev_;
  FontSubsets* uses_;
  PMMatrix transform_;
  State state_;
  std::vector<State> saved_;
  fz_path* path_ = nullptr;
  std::string error_;
  uint64 painted_ = 0;
};

}  // namespace hs::exporting
