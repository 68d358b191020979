#pragma once
// A graphics port that maps its coordinates through a matrix and draws into another port.

#include "host/drawing/IGraphicsPort.h"
#include "host/geometry/PMMatrix.h"

namespace hs {

// For the matrices of views (a scaling with a translation): points are transformed, rectangles
// by their corners, and line widths and font sizes scaled by the matrix's x scale.
class TransformPort final : public IGraphicsPort {
public:
  TransformPort(IGraphicsPort* target, const PMMatrix& matrix) : target_(target), matrix_(matrix) {}

  void SetMatrix(const PMMatrix& matrix) { matrix_ = matrix; }

  void NewPath(int32 pointCount) override { target_->NewPath(pointCount); }
  void MoveTo(PMReal x, PMReal y) override;
  void LineTo(PMReal x, PMReal y) override;
  void CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void ClosePath() override { target_->ClosePath(); }
  void GSave() override { target_->GSave(); }
  void GRestore() override { target_->GRestore(); }
  void SetLineWidth(PMReal width) override { target_->SetLineWidth(width * Scale()); }
  void SetOpacity(PMReal alpha, bool16 fill) override { target_->SetOpacity(alpha, fill); }
  void SetRGBColor(PMReal red, PMReal green, PMReal blue) override { target_->SetRGBColor(red, green, blue); }
  void FillPath() override { target_->FillPath(); }
  void StrokePath() override { target_->StrokePath(); }
  void ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32 a, int32 b, int32 c) override;
  void SelectFont(const std::string& font, PMReal size) override { target_->SelectFont(font, size * Scale()); }
  void FillRect(PMReal x, PMReal y, PMReal width, PMReal height) override;
  void StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) override;

private:
  PMReal Scale() const { return matrix_.A(); }
  PMPoint Map(PMReal x, PMReal y) const { return matrix_.Transform(PMPoint{x, y}); }

  IGraphicsPort* target_;
  PMMatrix matrix_;
};

}  // namespace hs
