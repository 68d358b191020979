#pragma once
// The toolkit's windows painted by the host's main loop instead of by the toolkit's frame timers.

/**
    The toolkit paints a window's pending repaints at a frame timer that each of its windows keeps
    running at the display's refresh rate (100 times a second where the display tells none) for as
    long as the window exists: every palette and dialog on the screen would wake the process that
    often with nothing to draw. Where the host's main loop waits on the toolkit's descriptors, the
    loop paints instead: before every wait (and at every tick of a toolkit modal loop's nested
    dispatch) PaintPending draws what each window has pending and sends it to the display server,
    so a repaint shows as soon as the work that asked for it is done, and the frame timers stop.
    (Their only other work, releasing the drawing buffer of a window left alone for three seconds,
    woke the process once a second for every window on the screen: a window keeps its buffer, one
    picture of its size, for as long as it exists.) Message thread only.
*/
class VyToolkitFrames
{
public:
    /** From now on the host paints: the toolkit's windows, those made later too, keep no frame timer. */
    static void HostPaints();
    /** Whether HostPaints was called (and Stop not since). */
    static bool IsHostPainting();
    /** Paints every toolkit window's pending repaints and sends them to the display server; then
        handles the events its connection has already read (which its descriptor no longer shows)
        and paints what they asked. */
    static void PaintPending();
    /** Back to the toolkit's own frame timers for the windows made from now on (the windows on the
        screen keep none: called as the toolkit shuts down). */
    static void Stop();

    /** Takes the key and button events that wait on the toolkit's connection (read from it first)
        out of its queue and keeps them, in order: input given before a busy state showed, which the
        toolkit would otherwise hand to the component blocking input. */
    static void HoldWaitingInput();
    /** Puts the input held back at the head of the connection's queue, in its order, and has the
        toolkit handle it. */
    static void ReleaseHeldInput();
};
