// Hand-written members of the base64 item (xsd:base64Binary).

#include "soapH.h"

// Clones a binary item by copying its bytes into the new item's own buffer, so the two can change
// independently; GetData exposes that buffer directly, without copying.
xsd__anyType* xsd__base64Binary_::Clone(struct soap* context) const
{
  xsd__base64Binary_* copy = soap_new_xsd__base64Binary_(context);
  if (copy != nullptr)
    copy->SetData(__item.__ptr, __item.__size);
  return copy;
}

unsigned char* xsd__base64Binary_::GetData() const { return __item.__ptr; }

int xsd__base64Binary_::GetSize() const { return __item.__size; }

void xsd__base64Binary_::SetData(const unsigned char* data, int n) { __item.SetData(data, n); }
