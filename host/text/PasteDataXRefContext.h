#pragma once
// Where paste data goes when it moves to another database, and the UIDs its objects have there.

#include "host/base/UIDRef.h"

#include <map>

namespace hs {

class PasteDataXRefContext {
public:
  // The destination: its database and the story the text goes to.
  explicit PasteDataXRefContext(const UIDRef& destination) : destination_(destination) {}

  const UIDRef& GetDestination() const { return destination_; }
  // The object of the source database now stands for the one of the destination.
  void AddMapping(UID source, UID destination) { map_[source] = destination; }
  // The destination's UID of a source object; kInvalidUID when it has none yet.
  UID GetMapping(UID source) const {
    auto found = map_.find(source);
    return found == map_.end() ? kInvalidUID : found->second;
  }

private:
  UIDRef destination_;
  std::map<UID, UID> map_;
};

}  // namespace hs
