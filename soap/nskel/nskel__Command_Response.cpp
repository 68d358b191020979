// Hand-written members of the answer of nskel:Command.

#include "soap/detail/ProtocolLists.h"

using protocol_detail::ResizeObjectList;

nskel__Command_Response::~nskel__Command_Response()
{
  // With a context set, the lists, the error and the update group are not deleted here, because
  // the context owns them; otherwise this destructor must release all four.
  if (soap != nullptr)
    return;
  SetWarningsCount(0);
  SetInformacionCount(0);
  delete m_Error;
  delete m_UpdateGroup;
}

void nskel__Command_Response::SetWarningsCount(int n)
{
  ResizeObjectList(soap, __sizeWarnings, m_Warnings, n, soap_new_nskel__Info);
}

void nskel__Command_Response::SetInformacionCount(int n)
{
  ResizeObjectList(soap, __sizeInformacion, m_Informacion, n, soap_new_nskel__Info);
}
