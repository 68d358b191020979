#pragma once
// Small advert images for the document store's virtual-path files.

#include <string>

/**
    Writes small raster images with GraphicsMagick, as the server keeps advert files. Not copyable;
    nothing to hold: the one member makes the bytes.
*/
class SimAdvertImage
{
public:
    SimAdvertImage() = delete;

    // A PNG of `width` by `height` pixels filled with `colour` ("red", "green", "blue", "yellow",
    // "black", "white", "grey" or "#rrggbb"); empty for another colour or a size GraphicsMagick
    // refuses.
    static std::string Png(int width, int height, const std::string& colour);
    // A photograph-like picture of `width` by `height` pixels (smooth gradients with grain, 8-bit
    // RGB), the same for the same seed, encoded by the GraphicsMagick coder `magick` ("PNG",
    // "JPEG"); empty for a size or coder GraphicsMagick refuses.
    static std::string Photo(int width, int height, unsigned seed, const std::string& magick);
};
