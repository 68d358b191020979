#include "soap/Commands/SCCheckBinaryExist.h"

#include "soapH.h"

SCCheckBinaryExist::SCCheckBinaryExist(vys__CRequest* request) : SoapCommand(100, request, 1) {}

int SCCheckBinaryExist::GetBinaryId(int index) const
{
  const vys__array* list = GetResultList(0);
  return list != nullptr ? list->GetInt(index) : 0;
}
