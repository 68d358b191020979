/*
 * Moves content tags from one server object to another, in the two places a frame can carry them:
 * its own record and the attribute runs of its story. Both paths write the new object id and type,
 * pass the old node through an optional map, and then tell the session's tag utilities about the
 * result.
 */
#include "commonZi/KelTagFrames.h"

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextModel.h"

namespace {

// With a map of 3 to 8, node 3 becomes 8 and node 4 stays 4; a null map leaves every node as it
// is.
std::int32_t MapNode(std::int32_t node, const KelNodeMap* nodeMap)
{
    if (nodeMap == nullptr)
        return node;
    const auto found = nodeMap->find(node);
    return found != nodeMap->end() ? found->second : node;
}

// The story a text frame shows; null for other items.
hs::UIDRef TextFrameStory(const hs::UIDRef& frame)
{
    return ZiPageItem(frame).IsTextFrame() ? GetFrameStoryRef(frame) : hs::UIDRef();
}

}  // namespace

void TagFrames(const hs::UIDList& frames, std::int32_t contentId, std::int32_t contentType, const KelNodeMap* nodeMap)
{
    for (hs::int32 i = 0; i < frames.Length(); ++i) {
        const hs::UIDRef frame = frames.GetRef(i);
        // The two tests are independent, not alternatives: a text frame can be tagged itself and
        // also hold tagged text.
        if (IsTaggedFrame(frame))
            RetagFrame(frame, contentId, contentType, nodeMap);
        if (HasTaggedText(frame))
            RetagFrameText(frame, contentId, contentType, nodeMap);
    }
}

bool IsTaggedFrame(const hs::UIDRef& frame)
{
    const VyZiItemData data{ZiPageItem(frame)};
    return data.GetTagObjectType() != 0 && data.GetTagObjectId() != 0;
}

bool HasTaggedText(const hs::UIDRef& frame)
{
    const hs::UIDRef story = TextFrameStory(frame);
    return !story.IsNull() && HasTagAttributeRun(story);
}

void RetagFrame(const hs::UIDRef& frame, std::int32_t contentId, std::int32_t contentType, const KelNodeMap* nodeMap)
{
    std::int32_t node = 0;
    {
        // The inner block ends the record object before the tag utilities work on the same frame;
        // only the mapped node is carried out of it.
        VyZiItemData data{ZiPageItem(frame)};
        data.SetTagObjectId(contentId);
        data.SetTagObjectType(contentType);
        node = MapNode(data.GetTagIndex(), nodeMap);
        data.SetTagIndex(node);
    }
    if (const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils()); tagUtils)
        tagUtils->PlaceContentNode(contentType, contentId, node, frame, hs::RangeData(0, 1));
}

void RetagFrameText(const hs::UIDRef& frame, std::int32_t contentId, std::int32_t contentType,
                    const KelNodeMap* nodeMap)
{
    const hs::UIDRef story = TextFrameStory(frame);
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!model || !tagUtils)
        return;
    // The range covers the whole story, including text outside the given frame.
    CVyKelTagIterator runs(hs::TextRange(story, 0, model->TotalLength()));
    while (runs.Next()) {
        // The tag is changed first, so that the getters in the next call supply the new object and
        // node.
        runs.SetTag(contentType, contentId, MapNode(runs.GetNode(), nodeMap));
        tagUtils->PlaceContentNode(runs.GetContentType(), runs.GetContentId(), runs.GetNode(), story, runs.GetRange());
    }
}
