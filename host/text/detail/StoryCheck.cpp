/*
 * Reads each text story's saved chunk into a throwaway StoryData, in the map's UID order, and
 * stops at the first one that StoryData::Read refuses.
 */
#include "host/text/detail/StoryCheck.h"

#include "host/streams/MemoryXferBytes.h"
#include "host/streams/PMStream.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/StoryData.h"

namespace hs::text {

bool CheckStories(const std::map<UID, ObjectState>& objects, std::string& error) {
  for (const auto& [uid, state] : objects) {
    if (state.boss != kTextStoryBoss) continue;
    auto chunk = state.chunks.find(kTextModelImpl);
    if (chunk == state.chunks.end()) continue;  // a story saved before it had text
    auto* stream = new PMStream(new MemoryXferBytes(chunk->second), true, PMStream::Direction::kRead);
    StoryData story;
    std::string problem;
    const bool sound = story.Read(stream, problem);
    // Released before the result is looked at, so neither the error return nor the next round
    // leaves a stream behind.
    stream->Release();
    if (!sound) {
      error = "story " + std::to_string(uid) + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace hs::text
