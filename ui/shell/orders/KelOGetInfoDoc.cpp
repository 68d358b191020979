/*
 * Reads the active document's name and page count into the caller's answer, which stays untouched
 * when either check ends the order.
 */
#include "ui/shell/orders/KelOGetInfoDoc.h"

#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "soapH.h"

KelOGetInfoDoc::KelOGetInfoDoc(mkel__GetInfoCurDoc_Response& answer, bool notifyOnDone)
    : KelOrden(kGetInfoDoc, notifyOnDone), answer_(answer)
{
}

void KelOGetInfoDoc::Ejecutar()
{
  KelDocument document;
  if (!document.UseActiveDocument()) {
    SetError(kImportDocCode, Translate(L"There is no active document."));
    return;
  }
  // Id 0 marks a document outside the system; one with an id passes only when read-only.
  if (document.GetDocumentId() != 0 && !document.IsReadOnly()) {
    SetError(kImportDocCode, Translate(L"This document is already in the system."));
    return;
  }
  answer_.m_NombreDoc = document.GetName();
  answer_.m_NumPaginas = document.GetPageCount();
}
