#pragma once
// Server object of kind 4: a function object.

#include "soap/Commands/SOBase.h"

class SDPageStageInfo;

/**
    The row of a function object (kind 4 at 0, id at 1). Fields read by index: 2 observations; 3
    int; 5 stage id (ObjFunc.Stage); 7 int; 8 name; 9 int; 10 colour (ObjFunc.Color); 11 int; 12
    configuration unit id; 14, 16 int; 17 class id (ObjFunc.Class); 18 schema id (ObjFunc.Schema);
    19 int; 20 contents sequence (ObjFunc.ContentsSequence); 21 publication instance name; 22 text;
    24 nested server object; 25 auxiliary-data rows; 26 int; 27 document-styles name
    (ObjFunc.DocStylesName); 28 list of SDPageStageInfo; 29 bool: track changes
    (ObjFunc.TrackChanges); 30 channel rows; 31 text; 32, 33 int; 34 date-time.
*/
class SOObjFuncReal : public SOBase
{
 public:
  static constexpr int kKind = 4;

  /// Wraps a row without owning it.
  explicit SOObjFuncReal(vys__array* row) : SOBase(row) {}

  /// Element i of the list at 28: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetPageStageInfo(int i, SDPageStageInfo& out) const;
  int GetPageStageInfoCount() const;
  /// The server object nested at 24; null when there is none. The result borrows the nested row.
  std::unique_ptr<SOBase> GetNestedObject() const;
  /// A heap copy of the auxiliary-data rows at 25 (read each through SOAuxData); null without them.
  std::unique_ptr<vys__array> CloneAuxDataRows() const;
  /// Channel rows at 30; a row without a channel list gets an empty one.
  int GetChannelCount();
  bool GetChannel(int i, SDChannel& out);
};
