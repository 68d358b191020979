#pragma once
// Repaints what the steps change in the layout views that show it.

#include "host/base/PMRect.h"
#include "host/commands/CommandProcessor.h"

#include <map>
#include <set>
#include <vector>

namespace hs {

class IDataBase;

// The one path from a change of the model to the repaint of the screen, whatever made the change
// (a menu, a key, a plug-in, a script, an undo): the command processor names each object a step
// changes, before it changes, and the end of the round; the views on the screen are then
// invalidated where the changed objects were drawn and where they are now. A page item stands for
// its top-level item on the spread (its drawn extent, stroke and adornments included); a story for
// its text frames (and a table for its story); a changed object that cannot be placed so (a
// spread, a page, a layer, a style, a swatch, the document's own data) repaints the document's
// whole view (one made or deleted that cannot be placed changes nothing on the screen by itself:
// what holds it changes too), and a
// change outside the documents (the session's preferences, such as the view toggles) repaints every
// view. Only documents whose view is on the screen are looked at. Main thread only.
class ViewDamage final : public ChangeWatcher {
public:
  void WillChange(IDataBase& db, UID uid, Change change) override;
  void RoundEnded() override;

private:
  // A rectangle of a spread, in the spread's coordinates.
  struct Area {
    UID spread = kInvalidUID;
    PMRect rect;
  };
  // Where the object is drawn now; false when that cannot be told (its whole view is repainted).
  static bool AreasOf(IDataBase* db, UID uid, std::vector<Area>& areas);
  static bool OnScreen(const IDataBase* db);

  // The objects of each database changed in the round, and those made in it (placed at its end).
  std::map<IDataBase*, std::set<UID>> touched_;
  std::map<IDataBase*, std::set<UID>> created_;
  std::map<IDataBase*, std::vector<Area>> areas_;
  std::set<IDataBase*> whole_;
  bool everyView_ = false;
};

}  // namespace hs
