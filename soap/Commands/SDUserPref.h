#pragma once
// Result record SDUserPref: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): the key of a user preference: 0 preference id, 39 for the saved display state of
    the panels (S); 1, 2 int, not set by the client (they read as 0); 3 the preference's key text
    (S).
*/
class SDUserPref : public SoapData
{
 public:
  static constexpr int kFieldCount = 4;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDUserPref(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
