#pragma once
// The colour of an annotation: four components from 0 to 1.

/** Red, green, blue and alpha, each 0 to 1. */
struct VyAnnotColour
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};
