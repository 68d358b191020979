/*
 * Saves a window's picture in three steps: capture as 32-bit pixels, repacking to RGB bytes, and
 * encoding as PNG by Magick++. A failed capture or encoding is journaled and answered with false.
 */
#include "host/native/NativeScreenshot.h"

#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"

#include <Magick++.h>

#include <mutex>
#include <system_error>
#include <vector>

namespace hs {

bool WriteWindowPng(NativeWindows& windows, uint64 window, const std::filesystem::path& file) {
  std::vector<uint32> pixels;
  int32 width = 0, height = 0;
  if (!windows.Capture(window, pixels, width, height) || width <= 0 || height <= 0) {
    Journal::Write("native", "no picture of window " + std::to_string(window));
    return false;
  }
  std::vector<unsigned char> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The casts keep the low byte of each shift, so 0x112233 becomes 0x11, 0x22, 0x33.
    rgb[i * 3] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
  }
  std::error_code ignored;
  // A failure here is not reported by itself; the write below then fails and is journaled.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  static std::once_flag once;
  // Magick++ is initialised once per process, at the first picture.
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
  try {
    Magick::Image image(static_cast<unsigned>(width), static_cast<unsigned>(height), "RGB", Magick::CharPixel, rgb.data());
    image.magick("PNG");
    image.write(file.string());
  } catch (const std::exception& error) {
    Journal::Write("native", "cannot write \"" + file.string() + "\": " + error.what());
    return false;
  }
  return true;
}

}  // namespace hs
