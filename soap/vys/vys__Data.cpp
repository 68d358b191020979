// Hand-written members of the attachment record.

#include <cstdlib>

#include "soapH.h"

vys__Data::vys__Data()
  : __ptr(nullptr), __size(0), id(nullptr), type(nullptr), options(nullptr), soap(nullptr)
{
}

vys__Data::~vys__Data()
{
  if (soap != nullptr)
    return;
  std::free(options);
  std::free(type);
}
