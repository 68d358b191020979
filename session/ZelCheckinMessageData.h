#pragma once
// One server notification that a document was checked in.

/**
    The notification the model plug-in queues for each check-in the server reports, and the value
    the user-interface plug-in pops it into. Copied in and out of the queue, so that no reference
    crosses threads.
*/
class ZelCheckinMessageData
{
public:
    ZelCheckinMessageData() = default;
    ZelCheckinMessageData(const ZelCheckinMessageData&) = default;
    ZelCheckinMessageData& operator=(const ZelCheckinMessageData&) = default;
    virtual ~ZelCheckinMessageData() = default;

    // The server id of the checked-in document; 0 when none.
    int documentId = 0;
};
