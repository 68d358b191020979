#pragma once
// The host IDs of the link responder: its class and the implementations of its two interfaces.

#include "host/base/HostIDs.h"

// The class that pairs the link service provider with the link responder.
inline constexpr hs::ClassID kCusDtLnkRespBoss{0x7F107500};

inline constexpr hs::ImplementationID kCusDtLnkRespServiceProviderImpl{0x186220};
inline constexpr hs::ImplementationID kCusDtLnkLinkResponderImpl{0x186221};
