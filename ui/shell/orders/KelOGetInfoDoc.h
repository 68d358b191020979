#pragma once
// The document-information order: the active document's name and page count for an import.

#include "ui/shell/orders/KelOrden.h"

class mkel__GetInfoCurDoc_Response;

/**
    Answers the server's question about the document active in the host before the server imports
    it: a document outside the system, or a read-only copy of one, gives its name and page count in
    the answer's m-NombreDoc and m-NumPaginas; no active document, or a system document open for
    editing, ends with error 53 and a translated text.

    The answer is not owned; the order writes it on the main thread while the request handler
    waits, and the handler reads it only after the wait. Kind 23.
*/
class KelOGetInfoDoc : public KelOrden
{
 public:
  static constexpr int kImportDocCode = 53;

  KelOGetInfoDoc(mkel__GetInfoCurDoc_Response& answer, bool notifyOnDone);

  void Ejecutar() override;

 private:
  mkel__GetInfoCurDoc_Response& answer_;
};
