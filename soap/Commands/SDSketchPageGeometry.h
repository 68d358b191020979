#pragma once
// Result record SDSketchPageGeometry: a nested row of a server object.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 int (R); 1 list of int; 2 list of int: the two coordinates of the points (R).
*/
class SDSketchPageGeometry : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDSketchPageGeometry(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDSketchPageGeometry(vys__array* row) : SoapData(row) {}

  /// The smaller of the sizes of the int lists at 1 and 2; 0 when either is missing.
  int GetPointCount() const;
  /// Point j: item j of the list at 1 and item j of the list at 2 (0 where an item is missing or not
  /// an int). False, x and y unchanged, when either list is missing.
  bool GetPoint(int j, int& x, int& y) const;
};
