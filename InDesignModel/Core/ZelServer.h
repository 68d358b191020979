#pragma once
// The model plug-in's own connection to the content server, with its endpoint chosen at construction.

#include "session/KelSSvrProxyConnect.h"

/**
    A server proxy for the server client and the client engine: built with the runtime's input and
    output modes they pass (chunked transfer with keep-alive), it is set up exactly as the server call
    path's connections are: endpoint from HOST.Host and HOST.Port, compressed requests, the attachment
    streams, time-outs and answer size bound, TLS that checks the server. HOST.Scheme decides the
    endpoint: "https" (the default) keeps "https://" even when TLS cannot be set up, so that calls fail
    rather than go out in clear; "http" uses "http://"; "auto" probes testConnection over HTTPS and
    falls back to "http://" with one WARN line. The endpoint is at most 255 bytes.

    Used by one thread at a time; not copyable.
*/
class ZelServer : public ZelServerAccess::KelSSvrProxyConnect
{
public:
    ZelServer(soap_mode inputMode, soap_mode outputMode);
    ~ZelServer() override;
};
