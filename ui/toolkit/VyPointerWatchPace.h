#pragma once
// Keeps the toolkit's watch of the pointer for its global mouse listeners at the toolkit's resting pace.

/**
    While any global mouse listener is registered (every text field of the toolkit registers one for
    as long as it exists), the toolkit asks the X server where the pointer is, a round trip, ten times
    a second, to tell those listeners of moves outside its windows; once it has seen such a move it
    asks fifty times a second, and stays at that pace until a real mouse event comes to one of its
    windows: a dialog with a text field waiting while the pointer rests beside it would keep the
    process busy. Rest, called before every wait of the host's loop, brings the watch back to its
    resting pace of ten a second while no mouse button is held (a drag keeps the fast pace). Message
    thread only.
*/
class VyPointerWatchPace
{
public:
    static void Rest();
};
