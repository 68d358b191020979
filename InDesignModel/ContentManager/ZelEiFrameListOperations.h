#pragma once
// Collecting, deleting and duplicating the frames of one editorial item (EI) of a document, for the
// model plug-in.

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <cstdint>

/** Appends the frames of the EI (anchored frames left out): for a frame in a group the outermost
    group instead, for a text frame also every frame of its thread; each UID once. */
void CollectEiFrames(const hs::UIDRef& document, hs::UIDList& frames, std::int32_t eiId);

/** Deletes the frames CollectEiFrames gives with the host's delete command. */
void DeleteEiFrames(const hs::UIDRef& document, std::int32_t eiId);

/** Duplicates the EI's frames 20 points right and down onto the first frame's spread layer, with the
    model's duplicating and merging flags set meanwhile (restored on every way out), and makes a new
    EI of the copies (CreateEiFromFrames, no content copied). The new EI's id; 0 when the EI has no
    frames, the duplicate gave no copies or the server refused the EI. */
std::int32_t DuplicateEiFrames(const hs::UIDRef& document, std::int32_t eiId);
