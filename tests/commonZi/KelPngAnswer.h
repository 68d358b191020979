#pragma once
// A small PNG image and the simulated server's answer carrying it as a file.

#include "testing/SimAnswer.h"

#include <Magick++.h>

#include <mutex>
#include <string>

namespace kel_png_answer
{

/** A 20 by 10 red PNG image as the server would send it. */
inline std::string PngBytes()
{
    static std::once_flag ready;
    std::call_once(ready, [] { Magick::InitializeMagick(nullptr); });
    Magick::Image image(Magick::Geometry(20, 10), Magick::Color("red"));
    image.magick("PNG");
    Magick::Blob blob;
    image.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

/** An answer of one file named name holding PngBytes. */
inline SimAnswer PngFileAnswer(const std::string& name)
{
    const std::string bytes = PngBytes();
    return SimAnswer::Data(
        {SimValue::File("bin", name + ":" + std::to_string(bytes.size()), bytes, std::wstring(name.begin(), name.end()))});
}

} // namespace kel_png_answer
