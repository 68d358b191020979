#pragma once
// Result record SDChannel: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Wraps rows of server answers. Fields by index (R read from the server, S set by the client;
    other indexes are not used and are sent empty): 0 id (R); 1 name (R); 2 bool (R); 3, 4 int (R).
*/
class SDChannel : public SoapData
{
 public:
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDChannel(vys__array* row) : SoapData(row) {}
};
