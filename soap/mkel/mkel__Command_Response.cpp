// Hand-written members of the base answer of mkel:Command.

#include "soap/detail/ProtocolLists.h"

using protocol_detail::ResizeObjectList;

mkel__Command_Response::~mkel__Command_Response()
{
  // Members in a context are left to that context; only without one does the answer release its
  // lists and error.
  if (soap != nullptr)
    return;
  SetWarningsCount(0);
  SetInformacionCount(0);
  delete m_Error;
}

void mkel__Command_Response::SetWarningsCount(int n)
{
  ResizeObjectList(soap, __sizeWarnings, m_Warnings, n, soap_new_mkel__Info);
}

void mkel__Command_Response::SetInformacionCount(int n)
{
  ResizeObjectList(soap, __sizeInformacion, m_Informacion, n, soap_new_mkel__Info);
}

void mkel__Command_Response::SetError(int code, const std::wstring& text)
{
  // The new error is made before the old one is touched, so a failed allocation keeps the earlier
  // error.
  mkel__Info* error = soap_new_mkel__Info(soap);
  if (error == nullptr)
    return;
  error->m_Codigo = code;
  error->m_Descripcion = text;
  if (soap == nullptr)
    delete m_Error;
  m_Error = error;
}
