#pragma once
// The numbered command data of one open document.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

#include <memory>

class ZelIDCommandData;

/**
    On documents: keeps the data that commands hand over to the work done after them (fetched by
    the handler of the command's lazy notification) under numbers that start at 1 for each
    document. Entries stay until the document closes, whatever happens to the commands in the undo
    history, so later deliveries of the same notification find them again. Not persistent; main
    thread only.
*/
class IZelIDCommandsDataManager : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A3C};

    /** Takes the data and answers its number: one more than the number handed out last. */
    virtual hs::int32 AddData(std::unique_ptr<ZelIDCommandData> data) = 0;
    /** The data stored under the number, still owned by the manager; null for an unknown number. */
    virtual ZelIDCommandData* GetData(hs::int32 number) const = 0;
    virtual ~IZelIDCommandsDataManager() = default;
};
