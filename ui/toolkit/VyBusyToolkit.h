#pragma once
// What the widget toolkit does while a server call keeps the main thread (hs::BusyScope's hooks).

/**
    Installs the toolkit's part of the host's busy scopes: at a scope's first tick (once its busy
    state shows) the input waiting on the toolkit's connection is held (VyToolkitFrames::
    HoldWaitingInput: given before the user saw a sign of the call), then a component of its own
    enters the modal state, so that the toolkit hands every input meant for the program's windows to
    it and it drops it (the call blocks input); at each tick the toolkit's display events are read
    and its windows' pending repaints done at once (the windows keep being drawn); at the end the
    component leaves the modal state and the input held goes to the toolkit. The toolkit's messages
    and timers wait for the call's end. Install after the toolkit started, remove before it stops;
    main thread.
*/
void InstallBusyToolkitHooks();
void RemoveBusyToolkitHooks();
