#pragma once
// A rectangle of annotation geometry.

/** Corner and extent in a spread's inner coordinates; not stored. */
struct VyAnnotRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
