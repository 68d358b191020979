// Hand-written members of the placeholder item of an empty array slot.

#include "soapH.h"

xsd__anyType* vys__empty::Clone(struct soap* context) const { return soap_new_vys__empty(context); }

bool vys__empty::IsEmpty() const { return true; }
