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
};
