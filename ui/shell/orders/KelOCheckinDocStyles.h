#pragma once
// The styles check-in order: the open styles document checked in, or its check-out undone.

#include "commonZi/KelDocument.h"
#include "ui/shell/orders/KelOrden.h"

class SoapCommand;

/**
    Works on the open styles document (type 9) with the id; without one 9 "Document Id {id}".

    Undo: `SCCheckinDocStyles` with the id's row (no file) and undo set; on success the document
    closes and its folder goes. Check-in: the document is saved (25 when not), its file kept in
    Copias/DocStyles/<id>/ under its own name, and sent with its style names (36 without a file, 2
    with the path when the file cannot be opened); on success the document closes and the kept
    copies are pruned unless revision keeps it checked out. A refused command was shown by the
    server call and sets no error code. Kind 28. Main thread only.
*/
class KelOCheckinDocStyles : public KelOrden
{
 public:
  explicit KelOCheckinDocStyles(bool notifyOnDone);
  ~KelOCheckinDocStyles() override;

  void SetDocumentId(int id) { documentId_ = id; }
  void SetUndo(bool value) { undo_ = value; }
  void SetRevision(bool value) { revision_ = value; }

  void Ejecutar() override;

 private:
  void UndoCheckout();
  void CheckIn();

  int documentId_ = 0;
  bool undo_ = false;
  bool revision_ = false;
  KelDocument document_;
};
