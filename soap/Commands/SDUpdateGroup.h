#pragma once
// Result record SDUpdateGroup: a document transfer record.

#include <memory>

#include "soap/Commands/SoapData.h"

class SOBase;

/**
    Wraps rows of server answers. Fields by index (R read from the server, S set by the client;
    other indexes are not used and are sent empty): 0, 1 and 2: lists of server-object rows (R).
*/
class SDUpdateGroup : public SoapData
{
 public:
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDUpdateGroup(vys__array* row) : SoapData(row) {}

  /// The server object made from row i of list k (0, 1 or 2); null when the list is missing, i is
  /// past its end, the row is not an array or its kind has no server-object class.
  std::unique_ptr<SOBase> GetObject(int k, int i) const;
  /// Number of rows of list k; 0 when it is missing.
  int GetObjectCount(int k) const;
};
