#pragma once
// The record of one item of the content system, and the factory that picks its class by kind.

#include <memory>

#include "soap/Commands/SoapData.h"

class SDChannel;

/**
    A server-object row: index 0 holds the item kind (1 publication ... 18 sketch), index 1 the
    item's server id; the subclasses name the fields of one kind. A server object wraps its row like
    any record (borrowed, or owned when it made the row itself).
*/
class SOBase : public SoapData
{
 public:
  /// Wraps `row` without owning it.
  explicit SOBase(vys__array* row);
  /// A new row of n fields (see SoapData) with the kind at index 0.
  SOBase(int kind, struct soap* context, int n);

  /// The object of the class for the kind at index 0 of `row` (read as an int: a text "5" reads as
  /// 0), wrapping the row without owning it; the row must outlive the object. Null for a null row
  /// and for every kind without a class (0, 11, 15, 17, negative, beyond 18).
  static std::unique_ptr<SOBase> CreateFromRow(vys__array* row);

 protected:
  /// The server object whose row is nested at index; null when there is none or its kind has no
  /// class.
  std::unique_ptr<SOBase> GetNestedObject(int index) const;
  /// A heap copy of the auxiliary-data rows at index (each element is read through SOAuxData);
  /// null when there are none.
  std::unique_ptr<vys__array> CloneAuxDataRows(int index) const;
  /// Number of channel rows at index; an object without a list gets an empty one.
  int GetChannelCount(int index);
  /// Channel row i of the list at index (created empty when missing); false when i is past the end.
  bool GetChannel(int index, int i, SDChannel& out);
};
