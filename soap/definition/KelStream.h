// Service definition of the client's SOAP protocol: the input of soapcpp2, not a C++ header.
//
// Five services share these types: the content server's service (nskel), the UI plug-in's local
// listener (mkel), the local client service (ckel), the engine service (ide) and the editor
// application's service (zele, messages only). Shared value types are in the vys namespace, the
// SOAP header elements in h. Every operation is RPC style with SOAP encoding, and every value element
// carries xsi:type (soapcpp2 -2 -e -t).
//
// The namespace table lists the prefixes in the order of each prefix's last declared type, so the
// imports below keep the order vys, h, mkel, ckel, ide, zele, nskel.
//
// Hand-written members are declared inside the class bodies and defined in soap/<prefix>/. A class
// that declares a constructor or destructor gets none generated; such a constructor initialises
// every member, the context pointer included. Constructor defaults never appear as member
// initialisers here: soapcpp2 would turn them into defaults that soap_default and missing elements
// also apply.

//gsoap vys   schema namespace: urn:kelstream-types
//gsoap h     schema namespace: urn:kelstream-header
//gsoap mkel  schema namespace: urn:kelstream-mini
//gsoap ckel  schema namespace: urn:kelstream-client
//gsoap ide   schema namespace: urn:kelstream-engine
//gsoap zele  schema namespace: urn:zeleditor
//gsoap nskel schema namespace: urn:kelstream

//gsoap mkel  service name: KelMiniSSvr
//gsoap mkel  service style: rpc
//gsoap mkel  service encoding: encoded
//gsoap ckel  service name: KelClientServer
//gsoap ckel  service style: rpc
//gsoap ckel  service encoding: encoded
//gsoap ckel  service location: http://localhost:10355
//gsoap ide   service name: ZelIDEngine
//gsoap ide   service style: rpc
//gsoap ide   service encoding: encoded
//gsoap nskel service name: KelSSvr
//gsoap nskel service style: rpc
//gsoap nskel service encoding: encoded
//gsoap nskel service location: http://localhost:10351

#import "vys.h"

/// SOAP header of every request to the content server. Written whenever the context holds one, with
/// no mustUnderstand attribute.
struct SOAP_ENV__Header
{
  unsigned int h__sessionid;         ///< server session id of the login
  bool         h__compresedResponse; ///< asks the server to compress its answer (spelled so)
  unsigned int h__userId;            ///< id of the logged-in user
};

#import "mkel.h"
#import "ckel.h"
#import "ide.h"
#import "zele.h"
#import "nskel.h"
