#pragma once
// Result record SDObjfuncPage: a nested row of a server object.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 page id (R).
*/
class SDObjfuncPage : public SoapData
{
 public:
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDObjfuncPage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDObjfuncPage(vys__array* row) : SoapData(row) {}
};
