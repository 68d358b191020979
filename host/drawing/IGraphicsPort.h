#pragma once
// The graphics port a draw event draws into.

#include "host/base/HostTypes.h"

#include <string>

namespace hs {

// Coordinates are those of the object drawn (pasteboard coordinates of the spread); colours and
// opacity in 0..1. Each method is the host's port slot of the same number.
class IGraphicsPort {
public:
  virtual ~IGraphicsPort() = default;

  virtual void NewPath(int32 pointCount) = 0;                                            // slot 4
  virtual void MoveTo(PMReal x, PMReal y) = 0;                                           // slot 5
  virtual void LineTo(PMReal x, PMReal y) = 0;                                           // slot 7
  virtual void CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) = 0;  // slot 8
  virtual void CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) = 0;       // slot 9
  virtual void ClosePath() = 0;                                                          // slot 10
  virtual void GSave() = 0;                                                              // slot 11
  virtual void GRestore() = 0;                                                           // slot 12
  virtual void SetLineWidth(PMReal width) = 0;                                           // slot 17
  virtual void SetOpacity(PMReal alpha, bool16 fill) = 0;                                // slot 24
  virtual void SetRGBColor(PMReal red, PMReal green, PMReal blue) = 0;                   // slot 30
  virtual void FillPath() = 0;                                                           // slot 39
  virtual void StrokePath() = 0;                                                         // slot 41
  // Slot 46: count UTF-16 units of text with the baseline's left end at (x, y).
  virtual void ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32 a, int32 b, int32 c) = 0;
  virtual void SelectFont(const std::string& font, PMReal size) = 0;                     // slot 50
  virtual void FillRect(PMReal x, PMReal y, PMReal width, PMReal height) = 0;            // slot 58
  virtual void StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) = 0;     // slot 59
};

}  // namespace hs
