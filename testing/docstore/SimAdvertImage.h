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

    // A PNG of `width` by `height` pixels filled with `colour` (a colour name or "#rrggbb"); empty
    // when GraphicsMagick refuses the size or the colour.
    static std::string Png(int width, int height, const std::string& colour);
};
