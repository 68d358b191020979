#pragma once
// What a tracker's feedback drew over a layout view, kept to be shown on the screen.

#include "host/drawing/RenderPort.h"

#include <string>
#include <vector>

namespace hs {

// The shapes of the feedback in window pixels: paths as polylines (curves flattened), each
// stroked or filled in the colour and line width in force, and texts at their baselines. A filled
// path that is not an axis-aligned rectangle is shown by its outline.
struct FeedbackPicture {
  struct Shape {
    std::vector<PMPoint> points;
    bool closed = false;
    bool filled = false;
    uint32 rgb = 0;
    PMReal lineWidth = 1;
  };
  struct Text {
    PMPoint baseline;
    std::string utf8;
    uint32 rgb = 0;
  };
  std::vector<Shape> shapes;
  std::vector<Text> texts;

  bool IsEmpty() const { return shapes.empty() && texts.empty(); }
  // The pixels the picture covers, a line width and a text's height around its points included;
  // an empty rectangle for an empty picture.
  PMRect Bounds() const;
};

// A port that draws into a feedback picture (the non-marking port of a view's window port renders
// into one): a save and restore keep the colour and the line width; opacity and fonts are not kept.
class FeedbackRecorder final : public RenderPort {
public:
  const FeedbackPicture& GetPicture() const { return picture_; }
  void Clear();

  void SetTransform(const PMMatrix& toSpread) override { transform_ = toSpread; }
  void NewPath(int32 pointCount) override;
  void MoveTo(PMReal x, PMReal y) override;
  void LineTo(PMReal x, PMReal y) override;
  void CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) override;
  void ClosePath() override;
  void GSave() override;
  void GRestore() override;
  void SetLineWidth(PMReal width) override { state_.lineWidth = width; }
  void SetOpacity(PMReal, bool16) override {}
  void SetRGBColor(PMReal red, PMReal green, PMReal blue) override;
  void FillPath() override { Use(true); }
  void StrokePath() override { Use(false); }
  void ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32 a, int32 b, int32 c) override;
  void SelectFont(const std::string&, PMReal) override {}
  void FillRect(PMReal x, PMReal y, PMReal width, PMReal height) override;
  void StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) override;

private:
  struct State {
    uint32 rgb = 0;
    PMReal lineWidth = 1;
  };
  PMPoint Map(PMReal x, PMReal y) const { return transform_.Transform(PMPoint{x, y}); }
  void Use(bool fill);
  void AddRect(PMReal left, PMReal top, PMReal right, PMReal bottom, bool fill);

  FeedbackPicture picture_;
  // The subpaths of the path being built; the last one is open until closed.
  std::vector<FeedbackPicture::Shape> path_;
  State state_;
  std::vector<State> saved_;
  PMMatrix transform_;
};

}  // namespace hs
