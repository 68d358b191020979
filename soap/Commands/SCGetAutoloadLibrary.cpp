#include "soap/Commands/SCGetAutoloadLibrary.h"

#include "soapH.h"

SCGetAutoloadLibrary::SCGetAutoloadLibrary(vys__CRequest* request) : SoapCommand(289, request, 1) {}

int SCGetAutoloadLibrary::GetLibraryId(int index) const
{
  const vys__array* list = GetResultList(0);
  return list != nullptr ? list->GetInt(index) : 0;
}
