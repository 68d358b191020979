#pragma once
// Server object of kind 3: a publication instance.

#include "soap/Commands/SOBase.h"

class SDPageStageInfo;

/**
    The row of a publication instance (kind 3 at 0, id at 1). Fields read by index: 2 observations;
    3 int; 4 name; 5 stage id; 8 int; 9 configuration unit id; 10 identity code; 11 to 14 int; 16
    auxiliary-data rows; 17 to 21 int; 22 text; 23 list of SDPageStageInfo; 24 date-time; 25 int; 26
    bool; 27 channel rows; 28 nested server object; 29 bool; 30 double; 31 int; 33 bool; 34 int.
*/
class SOPubInstance : public SOBase
{
 public:
  static constexpr int kKind = 3;

  /// Wraps a row without owning it.
  explicit SOPubInstance(vys__array* row) : SOBase(row) {}

  /// Element i of the list at 23: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetPageStageInfo(int i, SDPageStageInfo& out) const;
  int GetPageStageInfoCount() const;
  /// The server object nested at 28; null when there is none. The result borrows the nested row.
  std::unique_ptr<SOBase> GetNestedObject() const;
  /// A heap copy of the auxiliary-data rows at 16 (read each through SOAuxData); null without them.
  std::unique_ptr<vys__array> CloneAuxDataRows() const;
  /// Channel rows at 27; a row without a channel list gets an empty one.
  int GetChannelCount();
  bool GetChannel(int i, SDChannel& out);
};
