#include "testing/docstore/SimAdvertImage.h"

#include <Magick++.h>

#include <array>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>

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
    for (const auto& [name, rgb] : kNames)
        if (colour == name)
            return rgb;
    if (colour.size() != 7 || colour[0] != '#')
        return std::nullopt;
    std::array<double, 3> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string digits = colour.substr(1 + 2 * i, 2);
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        parts[i] = std::stoi(digits, nullptr, 16) / 255.0;
    }
    return SimRgb{parts[0], parts[1], parts[2]};
}

} // namespace

std::string SimAdvertImage::Png(int width, int height, const std::string& colour)
{
    static std::once_flag magickReady;
    std::call_once(magickReady, [] { Magick::InitializeMagick(nullptr); });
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
