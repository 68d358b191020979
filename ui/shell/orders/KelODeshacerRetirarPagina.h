#pragma once
// The undo check-out order: checked-out editorial items given back without a check-in.

#include <set>

#include "commonZi/KelDocument.h"
#include "ui/shell/orders/KelOrden.h"

/**
    Gives the editorial items back to the server (`SCUndoCheckOut`) and closes the local copy of
    the document holding them, removing its repository folder. The document is the first open, not
    read-only document of the type whose per-EI map holds the smallest EI id; without one the order
    ends with 38 "Id EI: {id}" (0 for an empty set) and sends nothing.

    On success the document's cached contents are dropped, the cache saved and the annotation side
    file deleted before the close. A refusal carries the server's error (marked shown) and leaves
    the document open and checked out. Kind 18. Main thread only.
*/
class KelODeshacerRetirarPagina : public KelOrden
{
 public:
  explicit KelODeshacerRetirarPagina(bool notifyOnDone);
  ~KelODeshacerRetirarPagina() override;

  void SetDocumentId(int id) { documentId_ = id; }
  int GetDocumentId() const { return documentId_; }
  /// Duplicates are ignored.
  void AddEi(int eiId) { eiIds_.insert(eiId); }

  void Ejecutar() override;

 private:
  void ReleaseAndClose();

  int documentId_ = 0;
  int documentType_ = 1;
  std::set<int> eiIds_;
  KelDocument document_;
};
