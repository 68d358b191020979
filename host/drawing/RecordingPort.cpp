/*
 * Turns each port call into one line of text, journals and keeps it, then passes the call on to
 * the renderer when one is set. The slot methods share one pattern, Record first and the renderer
 * second, so a call is on record before it is drawn. The slot numbers are written out by hand in
 * each method and must stay those of IGraphicsPort.
 */
#include "host/drawing/RecordingPort.h"

#include "host/base/PMString.h"
#include "host/journal/Journal.h"

#include <cstdio>

namespace hs {

namespace {

// %g keeps six significant digits and drops trailing zeros: 12.50 becomes "12.5" and 1234567
// becomes "1.23457e+06". Values that differ only beyond that read the same.
std::string PortNumber(PMReal value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

// Joins the parts with single spaces and leaves out an empty extra: MoveTo(10, 2.5) gives "5 move
// to 10 2.5".
void RecordingPort::Record(int slot, const char* name, const std::vector<PMReal>& numbers, const std::string& extra) {
  std::string call = std::to_string(slot) + " " + name;
  for (PMReal number : numbers) call += " " + PortNumber(number);
  if (!extra.empty()) call += " " + extra;
  Journal::Write("port", call);
  // Moved only after the journal has read it. Nothing here empties the list, so it grows with each
  // call.
  calls_.push_back(std::move(call));
}

void RecordingPort::NewPath(int32 pointCount) {
  Record(4, "new path", {PMReal(pointCount)});
  if (renderer_) renderer_->NewPath(pointCount);
}
void RecordingPort::MoveTo(PMReal x, PMReal y) {
  Record(5, "move to", {x, y});
  if (renderer_) renderer_->MoveTo(x, y);
}
void RecordingPort::LineTo(PMReal x, PMReal y) {
  Record(7, "line to", {x, y});
  if (renderer_) renderer_->LineTo(x, y);
}
void RecordingPort::CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  Record(8, "curve to", {x1, y1, x2, y2, x3, y3});
  if (renderer_) renderer_->CurveTo(x1, y1, x2, y2, x3, y3);
}
// Recorded under the same name as slot 8; the slot number, and four numbers instead of six, tell
// them apart.
void RecordingPort::CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  Record(9, "curve to", {x2, y2, x3, y3});
  if (renderer_) renderer_->CurveToFromCurrent(x2, y2, x3, y3);
}
void RecordingPort::ClosePath() {
  Record(10, "close path", {});
  if (renderer_) renderer_->ClosePath();
}
void RecordingPort::GSave() {
  Record(11, "save", {});
  if (renderer_) renderer_->GSave();
}
void RecordingPort::GRestore() {
  Record(12, "restore", {});
  if (renderer_) renderer_->GRestore();
}
void RecordingPort::SetLineWidth(PMReal width) {
  Record(17, "line width", {width});
  if (renderer_) renderer_->SetLineWidth(width);
}
void RecordingPort::SetOpacity(PMReal alpha, bool16 fill) {
  Record(24, "opacity", {alpha, PMReal(fill)});
  if (renderer_) renderer_->SetOpacity(alpha, fill);
}
void RecordingPort::SetRGBColor(PMReal red, PMReal green, PMReal blue) {
  Record(30, "rgb", {red, green, blue});
  if (renderer_) renderer_->SetRGBColor(red, green, blue);
}
void RecordingPort::FillPath() {
  Record(39, "fill path", {});
  if (renderer_) renderer_->FillPath();
}
void RecordingPort::StrokePath() {
  Record(41, "stroke path", {});
  if (renderer_) renderer_->StrokePath();
}
void RecordingPort::ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32 a, int32 b, int32 c) {
  // The count is checked against nothing the port can see: a null text shows nothing.
  const std::u16string shown = text && count > 0 ? std::u16string(text, static_cast<std::size_t>(count)) : std::u16string();
  // The count is recorded as passed even when nothing shows: a null text with a count of 5 gives 5
  // and "".
  Record(46, "show text", {x, y, PMReal(count)},
         "\"" + PMString::FromUTF16(shown).GetUTF8String() + "\" " + std::to_string(a) + " " + std::to_string(b) + " " +
             std::to_string(c));
  // The renderer gets the local copy, which is never null, and a count of 0 when nothing shows.
  // The pointer holds only until this call returns.
  if (renderer_) renderer_->ShowText(x, y, shown.empty() ? 0 : count, shown.data(), a, b, c);
}
void RecordingPort::SelectFont(const std::string& font, PMReal size) {
  Record(50, "select font", {size}, "\"" + font + "\"");
  if (renderer_) renderer_->SelectFont(font, size);
}
void RecordingPort::FillRect(PMReal x, PMReal y, PMReal width, PMReal height) {
  Record(58, "fill rect", {x, y, width, height});
  if (renderer_) renderer_->FillRect(x, y, width, height);
}
void RecordingPort::StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) {
  Record(59, "stroke rect", {left, top, right, bottom});
  if (renderer_) renderer_->StrokeRect(left, top, right, bottom);
}

}  // namespace hs
