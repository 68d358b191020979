// Hand-written members of one document of a book.

#include "soap/detail/ProtocolLists.h"

mkel__InfoBookInDesign::~mkel__InfoBookInDesign()
{
  if (soap == nullptr)
    ReleasePages();
}

void mkel__InfoBookInDesign::ReleasePages()
{
  protocol_detail::ReleaseIntList(soap, __sizePages, m_Pages);
}
