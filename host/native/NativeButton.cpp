/*
 * Sizes and draws a push button from its own fields; the owner sets the rectangle and the state
 * flags before calling Paint.
 */
#include "host/native/NativeButton.h"

#include "host/native/NativeCanvas.h"

#include <algorithm>

namespace hs {

namespace {
constexpr uint32 kFace = 0xF4F4F4;
constexpr uint32 kFacePressed = 0xD6D6D6;
constexpr uint32 kBorder = 0x9A9A9A;
constexpr uint32 kText = 0x202020;
constexpr uint32 kAccent = 0x2F6FB5;
constexpr uint32 kAccentPressed = 0x24578F;
constexpr uint32 kAccentText = 0xFFFFFF;
constexpr uint32 kFocusRing = 0x6A9BD1;
constexpr int32 kMinimumWidth = 84;
constexpr int32 kPadding = 18;
}  // namespace

int32 NativeButton::WidthFor(const NativeCanvas& canvas, const std::string& label) {
  // Short labels share the minimum: a label of 40 needs 76 and gets 84, one of 60 gets 96.
  return std::max(kMinimumWidth, canvas.TextWidth(label) + 2 * kPadding);
}

void NativeButton::Paint(NativeCanvas& canvas) const {
  const uint32 face = isDefault ? (pressed ? kAccentPressed : kAccent) : (pressed ? kFacePressed : kFace);
  canvas.Fill(x, y, width, height, face);
  canvas.Frame(x, y, width, height, isDefault ? kAccentPressed : kBorder);
  if (focused) canvas.Frame(x + 2, y + 2, width - 4, height - 4, isDefault ? kAccentText : kFocusRing);
  // Shortens a label that does not fit, since the width may have been set without WidthFor.
  const std::string shown = canvas.Elide(text, width - 8);
  const int32 textX = x + (width - canvas.TextWidth(shown)) / 2;
  const int32 baseline = y + (height - canvas.LineHeight()) / 2 + canvas.Ascent();
  // Clipping one pixel inside keeps the label off the border; it is cleared afterwards so later
  // drawing on the canvas is not cut.
  canvas.SetClip(x + 1, y + 1, width - 2, height - 2);
  canvas.Text(textX, baseline, shown, isDefault ? kAccentText : kText);
  canvas.ClearClip();
}

}  // namespace hs
