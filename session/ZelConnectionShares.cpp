/*
 * Splits a listener's connection slots by integer arithmetic on the arguments alone, keeping no
 * state.
 */
#include "session/ZelConnectionShares.h"

#include <algorithm>

namespace ZelConnectionShares
{

int OwnReserve(int maxConnections)
{
    return maxConnections < 2 ? 0 : std::max(1, maxConnections / 4);
}

int PeerShare(int maxConnections)
{
    // With 32 slots, 8 are reserved and one peer gets 24 / 4 = 6.
    return std::max(1, (maxConnections - OwnReserve(maxConnections)) / 4);
}

bool IsOverShare(int maxConnections, int othersOpen, int peerOpen)
{
    return othersOpen >= maxConnections - OwnReserve(maxConnections) || peerOpen >= PeerShare(maxConnections);
}

} // namespace ZelConnectionShares
