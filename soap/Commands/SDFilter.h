#pragma once
// Result record SDFilter: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

class SDDefFilter;

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 filter id (R); 1 name (R, S); 2, 3 int (S); 4 bool, true when saving (R, S); 5
    bool (R, S); 6 list of `SDDefFilter`: the filter's lines (R, S).
*/
class SDFilter : public SoapData
{
 public:
  static constexpr int kFieldCount = 7;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDFilter(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDFilter(vys__array* row) : SoapData(row) {}

  /// Element i of the list at 6: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetLine(int i, SDDefFilter& out) const;
  int GetLineCount() const;
  /// Appends a copy of the completed row of `line` to the line list at 6 (created when missing).
  void AddLine(SDDefFilter& line);
};
