/*
 * Links an owned item to its story by a stored UID and finds its position by looking up its own
 * UID among that story's owned items, so no index has to be kept in step here.
 */
#include "host/text/COwnedItem.h"

#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

namespace hs {

int32 COwnedItem::GetTextIndex() const {
  InterfacePtr<ITextModel> model(QueryTextModel());
  if (!model) return -1;
  const UID self = GetUIDRef().GetUID();
  for (const text::OwnedItem& item : model->GetData().OwnedItems()) {
    if (item.uid == self) return item.position;
  }
  return -1;
}

ITextModel* COwnedItem::QueryTextModel() const {
  IDataBase* db = GetDataBase();
  if (!db || story_ == kInvalidUID || !db->IsValidUID(story_)) return nullptr;
  InterfacePtr<ITextModel> model(UIDRef(db, story_), IID_ITEXTMODEL);
  return model.forget();
}

void COwnedItem::SetTextModelUID(UID story) {
  if (story == story_) return;
  // PreDirty must come before the field changes; setting the same UID again dirties nothing.
  PreDirty();
  story_ = story;
}

void COwnedItem::ReadWrite(IPMStream* stream, ImplementationID) {
  uint32 story = story_;
  stream->XferUInt32(story);
  story_ = story;
}

}  // namespace hs
