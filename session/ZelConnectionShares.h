#pragma once
// How a listener shares its connection slots between the peers that connect to it.

/**
    The share rule of the listeners: a quarter of the slots (at least one once there are two) is
    kept for the listener's own peers (the engine's: the content server's addresses; the local
    listener's: the programs of the user running the client), and any other peer holds at most a
    quarter of the rest at once (at least one). A connection beyond its share is closed unread.
*/
namespace ZelConnectionShares
{

// Slots only the listener's own peers may take.
int OwnReserve(int maxConnections);
// Slots one other peer may hold at once.
int PeerShare(int maxConnections);
// Whether one more connection of a peer that is not one of the listener's own is beyond its
// share, with `othersOpen` connections of such peers open and `peerOpen` of them this peer's.
bool IsOverShare(int maxConnections, int othersOpen, int peerOpen);

} // namespace ZelConnectionShares
