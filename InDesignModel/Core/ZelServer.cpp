/*
 * Hands the base its starting scheme, then probes once the base is built.
 */
#include "InDesignModel/Core/ZelServer.h"

ZelServer::ZelServer(soap_mode inputMode, soap_mode outputMode)
    : KelSSvrProxyConnect(StartsSecure(), inputMode, outputMode)
{
    ProbeAutoScheme("this connection");
}

ZelServer::~ZelServer() = default;
