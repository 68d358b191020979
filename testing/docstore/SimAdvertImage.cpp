/*
 * Makes pictures in memory, either filled with one colour or computed pixel by pixel from a seed.
 * Both paths start GraphicsMagick, check their arguments, encode into a blob and return its bytes
 * as a string. Bad arguments and exceptions from the library both end in an empty string, so
 * callers test for that.
 */
#include "testing/docstore/SimAdvertImage.h"

#include <Magick++.h>

#include <array>
#include <cmath>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace {

struct SimRgb
{
    double red, green, blue;
};

// The colour as red, green and blue from 0 to 1; none for an unknown name or a bad "#rrggbb". Read
// here because the library's own parser leaks what it allocated when it refuses a name.
std::optional<SimRgb> SimColour(const std::string& colour)
{
    static constexpr std::array<std::pair<std::string_view, SimRgb>, 7> kNames{{{"red", {1, 0, 0}},
                                                                                 {"green", {0, 1, 0}},
                                                                                 {"blue", {0, 0, 1}},
                                                                                 {"yellow", {1, 1, 0}},
                                                                                 {"black", {0, 0, 0}},
                                                                                 {"white", {1, 1, 1}},
                                                                                 {"grey", {0.5, 0.5, 0.5}}}};
    // Names must match exactly, in lower case.
    for (const auto& [name, rgb] : kNames)
        if (colour == name)
            return rgb;
    if (colour.size() != 7 || colour[0] != '#')
        return std::nullopt;
    std::array<double, 3> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Takes characters 1-2, 3-4 and 5-6 in turn: "#ff8000" gives 1, 128 / 255 (about 0.502)
        // and 0.
        const std::string digits = colour.substr(1 + 2 * i, 2);
        // Without this check std::stoi would throw on "zz" and accept "+f" or "1z" as numbers.
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        parts[i] = std::stoi(digits, nullptr, 16) / 255.0;
    }
    return SimRgb{parts[0], parts[1], parts[2]};
}

void SimMagickReady()
{
    static std::once_flag magickReady;
    // Concurrent first callers wait here until the one initialisation is done.
    std::call_once(magickReady, [] { Magick::InitializeMagick(nullptr); });
}

} // namespace

std::string SimAdvertImage::Png(int width, int height, const std::string& colour)
{
    SimMagickReady();
    const std::optional<SimRgb> rgb = SimColour(colour);
    if (width <= 0 || height <= 0 || !rgb)
        return {};
    try {
        Magick::Image image(Magick::Geometry(static_cast<unsigned>(width), static_cast<unsigned>(height)),
                            Magick::ColorRGB(rgb->red, rgb->green, rgb->blue));
        image.magick("PNG");
        Magick::Blob blob;
        image.write(&blob);
        return std::string(static_cast<const char*>(blob.data()), blob.length());
    } catch (const std::exception&) {
        return {};
    }
}

std::string SimAdvertImage::Photo(int width, int height, unsigned seed, const std::string& magick)
{
    SimMagickReady();
    if (width <= 0 || height <= 0 || (magick != "PNG" && magick != "JPEG"))
        return {};
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    const double phase = seed % 97;
    // Unsigned arithmetic wraps in a defined way, so a seed gives the same noise on each run; seed
    // 0 starts from 1.
    unsigned noise = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            // Uses bits 16 to 18, giving 0 to 7, because the lowest bits of such a generator
            // repeat after a few steps.
            const int grain = static_cast<int>((noise >> 16) & 7);
            unsigned char* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            // The gradient reaches 246 at most, since x stays below width, so with grain the sum
            // is at most 253 and does not wrap to dark.
            p[0] = static_cast<unsigned char>((x * 247 / width + grain) & 255);
            p[1] = static_cast<unsigned char>((y * 247 / height + grain) & 255);
            // Stays between 20 and 227: 120 plus or minus 100, plus up to 7 of grain.
            p[2] = static_cast<unsigned char>(120 + 100 * std::sin(x * 0.05 + phase) * std::cos(y * 0.04) + grain);
        }
    }
    try {
        Magick::Image image(static_cast<unsigned>(width), static_cast<unsigned>(height), "RGB", Magick::CharPixel,
                            rgb.data());
        image.depth(8);
        image.magick(magick);
        // The quality setting is fixed for JPEG, whose size and loss depend on it.
        if (magick == "JPEG")
            image.quality(85);
        Magick::Blob blob;
        image.write(&blob);
        return std::string(static_cast<const char*>(blob.data()), blob.length());
    } catch (const std::exception&) {
        return {};
    }
}
