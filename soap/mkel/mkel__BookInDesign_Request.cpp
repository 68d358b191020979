// Hand-written members of the book request.

#include "soap/detail/ProtocolLists.h"

mkel__BookInDesign_Request::~mkel__BookInDesign_Request()
{
  if (soap == nullptr)
    protocol_detail::ResizeObjectList(soap, __sizeInfoBookInDesign, m_InfoBookInDesign, 0,
                                      soap_new_mkel__InfoBookInDesign);
}
