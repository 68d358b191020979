#pragma once
// Editorial items (EIs) and their frames on the server and in a document, for the model plug-in.

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <optional>

/** Creates an EI on the server from the frames of the document (request: user id, publication
    instance, the lowest page's server id, the source EI or the first EI of the frames, client type,
    extraValue) with the model's database observer locked throughout. On success records the new EI
    in the document as checked out, optionally copies the source EI's content into it (copyContent
    not 0), empties the frames' preview names, assigns and tags the frames, and answers the new EI's
    id; a failed call or an error answer gives 0 with the document and the frames unchanged. */
int CreateEiFromFrames(const hs::UIDRef& document, const hs::UIDList& frames, int copyContent, int sourceEiId,
                       int extraValue);

/** The EI's type as the server answers it; 0 when the call fails. */
int GetServerEiType(int eiId);
/** The EI's second type value, which the document observers compare between two EIs; none when the
    call fails. */
std::optional<int> FindServerEiTypeValue(int eiId);

// An EI's frames as a whole (defined in ZelEiFrameCopies.cpp).

/** Appends the EI's frames: a text frame with its whole thread, a grouped frame (of the EI or of
    the thread) as its outermost group, each once. */
void CollectEiFrames(const hs::UIDRef& document, hs::UIDList& frames, std::int32_t eiId);
/** Deletes the EI's frames from the document. */
void DeleteEiFrames(const hs::UIDRef& document, std::int32_t eiId);
/** Duplicates the EI's frames and makes an EI of the copies; its id, 0 when nothing was duplicated. */
std::int32_t DuplicateEiFrames(const hs::UIDRef& document, std::int32_t eiId);
