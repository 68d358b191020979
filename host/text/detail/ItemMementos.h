#pragma once
// What the host asks of owned items that look after themselves (IOwnedItem) when text holding
// their anchors is removed, taken out or copied (host-internal).

#include "host/objects/InterfacePtr.h"
#include "host/text/ITextModelMemento.h"

#include <string>
#include <utility>
#include <vector>

namespace hs {
class ITextModel;
}

namespace hs::text {

// A memento by the UID of the item it was made for.
using ItemMementos = std::vector<std::pair<UID, InterfacePtr<ITextModelMemento>>>;

// Removes [start, start + length) of the story, or replaces it by the replacement (which takes
// the runs of the range's first character). First each item anchored in the range whose object
// answers IOwnedItem is asked, in text order: its memento removes what it keeps in the story and
// gives its delete command (RemoveAndDelete), or, without memento, the item gives its delete
// command. Then the range goes, the objects of the other items are deleted, and the commands are
// processed (inside the running command). An item whose call fails (an error or an exception) is
// deleted by the host with what it owns. The caller checked the range.
void RemoveText(ITextModel& model, int32 start, int32 length, const std::u16string* replacement = nullptr);

// Before a range is taken out: the memento of each item anchored in it copies (Copy), then
// removes keeping (RemoveKeeping). start follows the text they removed. Items whose memento is
// missing or fails are left to the host.
ItemMementos TakeOutItemMementos(ITextModel& model, int32& start, int32 length);

// The mementos of the items anchored in the range, each having copied (Copy).
ItemMementos CopyItemMementos(const ITextModel& model, int32 start, int32 length);

}  // namespace hs::text
