#pragma once
// Re-tagging frames and their text with another server object.

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <map>

/** Old node to new node; a node the map does not hold keeps its value. */
using KelNodeMap = std::map<std::int32_t, std::int32_t>;

/** For each frame in list order: RetagFrame when IsTaggedFrame, then RetagFrameText when
    HasTaggedText. The map may be null. */
void TagFrames(const hs::UIDList& frames, std::int32_t contentId, std::int32_t contentType,
               const KelNodeMap* nodeMap = nullptr);

/** The frame's record has a tag object type and a tag object id, both other than 0. */
bool IsTaggedFrame(const hs::UIDRef& frame);

/** The frame is a text frame whose story has a run carrying the content-tag attribute. */
bool HasTaggedText(const hs::UIDRef& frame);

/** Gives the frame's record the object id and type and its tag index mapped through the map, then
    has the tag utilities place that content node in the frame (range 0 to 1). */
void RetagFrame(const hs::UIDRef& frame, std::int32_t contentId, std::int32_t contentType, const KelNodeMap* nodeMap);

/** Gives every tagged run of the frame's story a tag of the object with its node mapped through
    the map, and has the tag utilities place each run's content node in the story. */
void RetagFrameText(const hs::UIDRef& frame, std::int32_t contentId, std::int32_t contentType,
                    const KelNodeMap* nodeMap);
