#pragma once
// Script properties of tagged frames: the system fields of the frame's record.

#include "host/scripting/CScriptProvider.h"

/**
    On page items, each request through a KelPageItem over the item's record: 'Vyaa' tag name,
    'Vyab' tag index, 'Vyac' tag object type, 'Vyad' tag object id, 'Vyah' EI type, 'Vyai'
    template, 'Vyam' replace tags, 'Vyan' virtual path id and 'Vyao' tag registration are read and
    written as they are stored. 'Vyag' reads the EI id as the document maps it and writes the raw
    value. 'Vyaf' reads the binary id; a set of a non-zero id queues the frame for the placement of
    that binary (the place processor writes the record later), 0 does nothing. 'Vyaj' reads the
    item's UID; a set re-places the frame under the EI id and type the request carries in 'Vyag'
    and 'Vyah' (nothing, 0, when either is missing or unreadable): an EI id 0 or a type of at most
    100 queues the frame's document records, otherwise the frame is placed under the EI id and the
    first frame of that id runs a NewEiFromLibraryCmd on it.

    A value of the wrong type answers the reading's error unchanged and applies nothing; a request
    that is neither get nor set answers 1; other properties go to the base provider. Lets no
    exception out (one ERROR line, 1 answered).
*/
class VyKelImgTagScriptProvider final : public hs::CScriptProvider
{
public:
    explicit VyKelImgTagScriptProvider(hs::IPMUnknown* boss) : CScriptProvider(boss) {}

    hs::ErrorCode AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject) override;
};
