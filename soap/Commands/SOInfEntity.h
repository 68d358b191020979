#pragma once
// Server object of kind 6: an editorial item.

#include "soap/Commands/SOBase.h"

class SDObjfuncEi;

/**
    The row of an editorial item (kind 6 at 0, id at 1). Fields read by index: 2 observations
    (Ei.Observations); 3 editorial-item type (Ei.Type); 4 stage id (Ei.Stage); 5, 6, 7 int; 8 name;
    9, 10 int; 11 configuration unit id; 12 int, not 0 when the item's content tree may gain and
    lose nodes; 13 int; 14 text: its publication instance (Ei.InstancePub); 15 text; 16 user who has
    the layout checked out (Ei.CheckedoutBy); 17 user who created it (Ei.CreatedBy); 18 last
    check-in date, date-time; 19 creation date, date-time (Ei.CreationDate); 21 int; 22 schema id
    (Ei.Schema); 23 int; 24 contents sequence (Ei.ContentsSequence); 25 list of SDObjfuncEi; 26
    bool: the item is a template (Ei.IsTemplate); 27 auxiliary-data rows; 28 channel rows; 29 to 34
    int; 35 user who has the content checked out; 36, 37 int.
*/
class SOInfEntity : public SOBase
{
 public:
  static constexpr int kKind = 6;

  /// Wraps a row without owning it.
  explicit SOInfEntity(vys__array* row) : SOBase(row) {}

  /// Element i of the list at 25: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetObjfuncEi(int i, SDObjfuncEi& out) const;
  int GetObjfuncEiCount() const;
  /// A heap copy of the auxiliary-data rows at 27 (read each through SOAuxData); null without them.
  std::unique_ptr<vys__array> CloneAuxDataRows() const;
  /// Channel rows at 28; a row without a channel list gets an empty one.
  int GetChannelCount();
  bool GetChannel(int i, SDChannel& out);
};
