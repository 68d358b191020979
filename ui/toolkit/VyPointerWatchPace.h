#pragma once
// Stops the toolkit's watch of the pointer for its global mouse listeners while no button is held.

/**
    While any global mouse listener is registered (every text field of the toolkit registers one for
    as long as it exists), the toolkit asks the X server where the pointer is, a round trip, ten times
    a second, to tell those listeners of moves outside its windows; once it has seen such a move it
    asks fifty times a second until a real mouse event comes to one of its windows. No listener here
    wants those moves: a text field's and the user-action watcher's take only button presses, which
    come as real events whether or not the pointer is watched, and a pop-up menu follows the pointer
    with a timer of its own. Yet the watch woke the process, its timer thread twice, and the X
    server ten times a second for as long as a palette with a text field was open. Rest, called
    before every wait of the host's loop, stops the watch while no mouse button is held (a drag
    keeps it: a list that scrolls on drag follows the pointer with it). Message thread only.
*/
class VyPointerWatchPace
{
public:
    static void Rest();
};
