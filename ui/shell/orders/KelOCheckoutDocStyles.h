#pragma once
// The styles check-out order: styles reference documents checked out and opened.

#include <vector>

#include "ui/shell/orders/KelOrden.h"

/**
    Checks the styles documents out (`SCCheckoutDocStyles`, their files arriving in Temp), moves
    each file to DocStyles/<id>/ and opens it as a styles document (type 9, the server's id). Rows
    are handled in order and the first failure stops: an unreadable row 36, a file name that is not
    one plain name component 34 with the name, a file that does not open 34 with its path.
    Documents opened before stay open. A refused check-out was shown by the server call and sets no
    error code (the local listener answers it without m-Error). The
    read-only flag is kept but not used: the command has no such parameter. Kind 23. Main thread.
*/
class KelOCheckoutDocStyles : public KelOrden
{
 public:
  explicit KelOCheckoutDocStyles(bool notifyOnDone);
  ~KelOCheckoutDocStyles() override;

  void SetReadOnly(bool value) { readOnly_ = value; }
  bool IsReadOnly() const { return readOnly_; }
  void AddDocument(int id) { documentIds_.push_back(id); }
  const std::vector<int>& GetDocuments() const { return documentIds_; }

  void Ejecutar() override;

 private:
  bool readOnly_ = false;
  std::vector<int> documentIds_;
};
