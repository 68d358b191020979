// The SOAP runtime's global namespace table: the same eleven entries every proxy and service of the
// definition installs (namespaces written, then the patterns also accepted on input). The runtime's
// shared library reads it by name, so it keeps default visibility.

#define SOAP_NMAC __attribute__((visibility("default")))

#include "soapH.h"

#include "KelSSvr.nsmap"
