// Hand-written members of the placeholder item of an empty array slot.

#include "soapH.h"

bool vys__empty::IsEmpty() const { return true; }
