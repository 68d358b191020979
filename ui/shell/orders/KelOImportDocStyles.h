#pragma once
// The styles import order: an open document sent to the server as a new styles document.

#include "commonZi/KelDocument.h"
#include "ui/shell/orders/KelOrden.h"

namespace hs {
class UIDRef;
}

/**
    Saves the document (25 when not), and sends its file (36 without one, 2 with the path when it
    cannot be opened) with its style names (`SCImportDocStyles`); on success the document closes.
    A refused import was shown by the server call and sets no error code. Only run directly by its creator: it never
    signals done. Kind 29. Main thread only.
*/
class KelOImportDocStyles : public KelOrden
{
 public:
  explicit KelOImportDocStyles(const hs::UIDRef& document);
  ~KelOImportDocStyles() override;

  void Ejecutar() override;

 private:
  KelDocument document_;
};
