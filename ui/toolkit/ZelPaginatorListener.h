#pragma once
// Told when a paginator moves to another page.

/** Receives the first row index of the page a ZelPaginatorComponent moved to. */
class ZelPaginatorListener
{
public:
    virtual ~ZelPaginatorListener() = default;
    /** The new zero-based index of the first row shown; empty by default. */
    virtual void PageChanged(int firstIndex) {}
};
