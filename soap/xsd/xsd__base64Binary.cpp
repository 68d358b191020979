// Hand-written members of the binary value: buffers in context memory or on the C heap.

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "soapH.h"

xsd__base64Binary::xsd__base64Binary() : __ptr(nullptr), __size(0), soap(nullptr) {}

xsd__base64Binary::~xsd__base64Binary()
{
  if (soap == nullptr)
    std::free(__ptr);
}

void xsd__base64Binary::Allocate(int n)
{
  assert(n >= 0 && "a buffer cannot have a negative size");
  if (soap != nullptr) {
    __ptr = static_cast<unsigned char*>(soap_malloc(soap, n));
  } else {
    std::free(__ptr);
    __ptr = static_cast<unsigned char*>(std::malloc(n));
  }
  __size = __ptr != nullptr ? n : 0;
}

void xsd__base64Binary::SetData(const unsigned char* data, int n)
{
  Allocate(n);
  if (__size > 0)
    std::memcpy(__ptr, data, __size);
}
