#pragma once
// Generated functions that the SOAP runtime's shared library calls by name. The project compiles
// with hidden visibility, so this header, included ahead of the generated serializers, declares
// them with default visibility; the global namespace table gets the same treatment where it is
// defined (soap/Namespaces.cpp).

#define ZEL_SOAP_RUNTIME_HOOK __attribute__((visibility("default")))

struct soap;

ZEL_SOAP_RUNTIME_HOOK const char** soap_faultcode(struct soap*);
ZEL_SOAP_RUNTIME_HOOK const char** soap_faultsubcode(struct soap*);
ZEL_SOAP_RUNTIME_HOOK const char** soap_faultstring(struct soap*);
ZEL_SOAP_RUNTIME_HOOK const char** soap_faultdetail(struct soap*);
ZEL_SOAP_RUNTIME_HOOK const char* soap_fault_subcode(struct soap*);
ZEL_SOAP_RUNTIME_HOOK const char* soap_fault_string(struct soap*);
ZEL_SOAP_RUNTIME_HOOK const char* soap_fault_detail(struct soap*);
ZEL_SOAP_RUNTIME_HOOK void soap_serializefault(struct soap*);
ZEL_SOAP_RUNTIME_HOOK void soap_serializeheader(struct soap*);
ZEL_SOAP_RUNTIME_HOOK int soap_getheader(struct soap*);
ZEL_SOAP_RUNTIME_HOOK int soap_putheader(struct soap*);
ZEL_SOAP_RUNTIME_HOOK int soap_getfault(struct soap*);
ZEL_SOAP_RUNTIME_HOOK int soap_putfault(struct soap*);

extern "C" {
ZEL_SOAP_RUNTIME_HOOK void soap_markelement(struct soap*, const void*, int);
ZEL_SOAP_RUNTIME_HOOK void* soap_getelement(struct soap*, const char*, int*);
ZEL_SOAP_RUNTIME_HOOK int soap_putelement(struct soap*, const void*, const char*, int, int);
ZEL_SOAP_RUNTIME_HOOK void* soap_dupelement(struct soap*, const void*, int);
ZEL_SOAP_RUNTIME_HOOK void soap_delelement(const void*, int);
}
