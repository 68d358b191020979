#pragma once
// Result record SDInfoPages: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 page id (R, S); 1 insert position (S; `m-PosInsert`); 2 horizontal gutter (S;
    `m-nMedianilH`); 3 vertical gutter (S; `m-nMedianilV`); 4 horizontal modules (S; `m-nModulosH`);
    5 vertical modules (S; `m-nModulosV`); 6 number of inks (S; `m-nNumTintas`); 7 page number in
    the document, from 1 (R, S; `m-NumPagDoc`); 8 order of the page (R); 17 page side code (S); 19
    id of the page's own editorial item (R).
*/
class SDInfoPages : public SoapData
{
 public:
  static constexpr int kFieldCount = 20;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDInfoPages(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDInfoPages(vys__array* row) : SoapData(row) {}

  /// Stores at 17 the page-side code of the host's page position: 3 for 2, 2 for 3, 1 otherwise.
  void SetPageSide(int position);
};
