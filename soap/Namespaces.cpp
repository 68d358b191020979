// The SOAP runtime's global namespace table: the same eleven entries every proxy and service of the
// definition installs (namespaces written, then the patterns also accepted on input).

#include "soapH.h"

#include "KelSSvr.nsmap"
