#pragma once
// The editorial marks a fixture frame is given through its record.

#include <cstdint>

/**
    What SimDocFixture writes into a frame's record: its box id (0: none), the template-box flag
    (the frame is replaced when a template is applied to its page), the replace-tags flag (tag
    words in its text are replaced) and the editorial item it belongs to.
*/
struct SimFrameMarks
{
    std::int32_t boxId = 0;
    bool templateBox = false;
    bool replaceTags = false;
    std::int32_t eiId = 0;  // the editorial item the frame belongs to (0: none)
};
