#include "testing/docstore/SimAdvertImage.h"

#include <Magick++.h>

#include <exception>
#include <mutex>

std::string SimAdvertImage::Png(int width, int height, const std::string& colour)
{
    static std::once_flag magickReady;
    std::call_once(magickReady, [] { Magick::InitializeMagick(nullptr); });
    if (width <= 0 || height <= 0)
        return {};
    try {
        Magick::Image image(Magick::Geometry(static_cast<unsigned>(width), static_cast<unsigned>(height)),
                            Magick::Color(colour));
        image.magick("PNG");
        Magick::Blob blob;
        image.write(&blob);
        return std::string(static_cast<const char*>(blob.data()), blob.length());
    } catch (const std::exception&) {
        return {};
    }
}
