#pragma once
// The item display that serves each item kind.

#include <map>

class ZelItemDisplay;

/**
    Kind to display, 17 entries: 0, 10, 11, 14 and 15 share the base display; 1 to 9, 12, 13 and 16
    have their own class; 17, 18 and every other number have none. The thirteen displays are static
    instances made with the table when the library loads and destroyed when it unloads; the table
    never changes.
*/
const std::map<int, ZelItemDisplay*>& ItemKindDisplays();

/** The display of the kind in ItemKindDisplays; null for kinds without one (17, 18, negative and
    unknown numbers). Callers look it up each time rather than keep it. */
ZelItemDisplay* GetItemDisplay(int kind);

/** Makes GetItemDisplay answer `display` for the kind until it is called again for the kind with
    null; for tests and benchmarks that need a kind with columns of their own. Not owned; message
    thread only. */
void SetItemDisplayOverride(int kind, ZelItemDisplay* display);
