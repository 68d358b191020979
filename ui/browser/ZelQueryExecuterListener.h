#pragma once
// Receives the items a query execution finds.

class ZelItem;

/**
    Implemented by the item views. ItemFound is called once per result item, in the server's order;
    the item is released right after the call, so a listener that keeps it retains it. QueryFinished
    is called once after the last item. Neither is called when the run fails or is cancelled. Not
    deleted through this interface.
*/
class ZelQueryExecuterListener
{
public:
    /// The executer ignores the result.
    virtual bool ItemFound(ZelItem* item) = 0;
    virtual void QueryFinished();

protected:
    ~ZelQueryExecuterListener() = default;
};
