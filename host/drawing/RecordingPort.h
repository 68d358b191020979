#pragma once
// A graphics port that journals every call.

#include "host/drawing/RenderPort.h"

#include <string>
#include <vector>

namespace hs {

// Each call is journaled ("port") as "<slot> <name> <arguments>" and kept in Calls(), in order.
// With a renderer, each call is also drawn by it.
class RecordingPort final : public IGraphicsPort {
public:
  void SetRenderer(RenderPort* renderer) { renderer_ = renderer; }
  // Passed to the renderer; not recorded.
  void SetTransform(const PMMatrix& toSpread) {
    if (renderer_) renderer_->SetTransform(toSpread);
  }

  void NewPath(int32 pointCount) override;
  void MoveTo(PMReal x, PMReal y) override;
  void LineTo(PMReal x, PMReal y) override;
  void CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void ClosePath() override;
  void GSave() override;
  void GRestore() override;
  void SetLineWidth(PMReal width) override;
  void SetOpacity(PMReal alpha, bool16 fill) override;
  void SetRGBColor(PMReal red, PMReal green, PMReal blue) override;
  void FillPath() override;
  void StrokePath() override;
  void ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32 a, int32 b, int32 c) override;
  void SelectFont(const std::string& font, PMReal size) override;
  void FillRect(PMReal x, PMReal y, PMReal width, PMReal height) override;
  void StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) override;

  const std::vector<std::string>& Calls() const { return calls_; }

private:
  void Record(int slot, const char* name, const std::vector<PMReal>& numbers, const std::string& extra = {});
  std::vector<std::string> calls_;
  RenderPort* renderer_ = nullptr;
};

}  // namespace hs
