#pragma once
// A library as the system keeps it: its server id in the metadata, and the search by that id.

#include "commonZi/ZiLibrary.h"

/**
    A ZiLibrary whose metadata holds the server library id under "ID" (opened for editing) or under
    "ReadOnly" (opened read-only); missing or unreadable values count as 0. Main thread only.
*/
class ZelLibrary : public ZiLibrary
{
public:
    ZelLibrary() = default;
    explicit ZelLibrary(const hs::UIDRef& ref) : ZiLibrary(ref) {}
    ~ZelLibrary() override = default;
    ZelLibrary(const ZelLibrary&) = default;
    ZelLibrary& operator=(const ZelLibrary&) = default;

    int GetId() const;
    bool SetId(int id);
    int GetReadOnlyId() const;
    bool SetReadOnlyId(int id);
    void CloseAndDelete();
    /** The first open library carrying the id under "ReadOnly" (readOnly) or "ID"; empty when none. */
    static ZelLibrary FindOpen(int id, bool readOnly);
};
