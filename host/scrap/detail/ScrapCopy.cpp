#include "host/scrap/detail/ScrapCopy.h"

#include "host/database/IDataBase.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/IPlacedImage.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"
#include "host/text/detail/TextFrames.h"

#include <map>

namespace hs::scrap {

namespace {

std::map<const IDataBase*, int>& Holds() {
  static std::map<const IDataBase*, int> holds;
  return holds;
}

// The placed content's link leads to the same file from the target database; its image data is
// copied along.
void CopyLinkAndImage(IDataBase* source, UID from, IDataBase* target, UID to) {
  InterfacePtr<ILinkManager> sourceLinks(layout::DocumentOf(source), IID_ILINKMANAGER);
  UIDList links;
  if (sourceLinks) sourceLinks->GetLinksOfObject(from, links);
  // The target's link manager is asked only for links to make: a copy without links leaves the
  // target document as it was (its undo gives back the same objects).
  InterfacePtr<ILinkManager> targetLinks(links.GetUIDs().empty() ? UIDRef() : layout::DocumentOf(target), IID_ILINKMANAGER);
  for (UID link : links.GetUIDs()) {
    if (!targetLinks) break;
    InterfacePtr<ILink> old(UIDRef(source, link), IID_ILINK);
    const UID resource = targetLinks->GetResourceForURI(sourceLinks->GetResourceURI(old->GetResource()), 0, kTrue);
    InterfacePtr<ILink> made(UIDRef(target, links::NewLink(target, resource, to)), IID_ILINK);
    if (made) made->SetStamp(old->GetStampTime(), old->GetStampSize());
  }
  InterfacePtr<IPlacedImage> image(UIDRef(target, to), IID_IPLACEDIMAGE);
  if (image && image->GetImageDataUID() != kInvalidUID) {
    image->SetImageDataUID(layout::CopyTree(source, image->GetImageDataUID(), target, kInvalidUID));
  }
}

}  // namespace

HostHold::HostHold(const IDataBase* db) : db_(db) { ++Holds()[db]; }

HostHold::~HostHold() {
  auto found = Holds().find(db_);
  if (found != Holds().end() && --found->second <= 0) Holds().erase(found);
}

bool HostHold::IsHeld(const IDataBase* db) { return Holds().count(db) != 0; }

std::vector<UID> CopyItems(IDataBase* source, const std::vector<UID>& items, IDataBase* target, UID parent) {
  HostHold hold(target);
  std::vector<UID> copies;
  std::map<UID, UID> textFrames;  // source text frame -> its copy
  for (UID item : items) {
    const UID copy = layout::CopyTree(source, item, target, kInvalidUID);
    copies.push_back(copy);
    if (copy == kInvalidUID) continue;
    if (parent != kInvalidUID) layout::AddChild(target, parent, copy);
    std::vector<UID> from = layout::DescendantsOf(source, item);
    std::vector<UID> to = layout::DescendantsOf(target, copy);
    from.insert(from.begin(), item);
    to.insert(to.begin(), copy);
    for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) {
      if (source->GetClass(from[k]) == kMultiColumnItemBoss) textFrames[from[k]] = to[k];
      CopyLinkAndImage(source, from[k], target, to[k]);
    }
    // A table frame takes a copy of its table, whose graphic cells hold copies of their content.
    text::CopyTableModel(source, item, target, copy,
                         [&](UID content) { return CopyItems(source, {content}, target, kInvalidUID).front(); });
  }
  // Each story once, threaded through the copies of its frames in the old order.
  std::map<UID, UID> stories;
  for (const auto& [frame, copy] : textFrames) {
    const UID story = text::StoryOf(source, frame);
    if (story == kInvalidUID || stories.count(story) != 0 || text::IsCopyingStory(source, story)) continue;
    // The story's own data is copied whole; its text arrives through the paste path (the paste
    // hooks run under the host hold), with copies of the owned items anchored in it.
    const UID fresh = layout::CopyTree(source, story, target, kInvalidUID);
    InterfacePtr<ITextModel> copied(UIDRef(target, fresh), IID_ITEXTMODEL);
    if (!copied) continue;
    copied->EditData() = text::StoryData();
    text::PasteStoryText(source, story, target, fresh);
    stories[story] = fresh;
    std::vector<UID> thread;
    for (UID sourceFrame : text::FramesOf(source, story)) {
      auto found = textFrames.find(sourceFrame);
      if (found == textFrames.end()) continue;
      thread.push_back(found->second);
      InterfacePtr<ITextFrameColumn>(UIDRef(target, found->second), IID_ITEXTFRAMECOLUMN)->SetStoryUID(fresh);
    }
    text::SetFrames(target, fresh, thread);
  }
  return copies;
}

}  // namespace hs::scrap
