/*
 * Stores the marker's id as one int32 through a single call that serves both saving and loading; a
 * null stream leaves id_ as it was.
 */
#include "InDesignModel/ContentManager/ZelInsPointDataAttr.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ZelInsPointDataAttr, kZelInsPointDataAttrImpl);

void ZelInsPointDataAttr::ReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    GuardEntryPoint("insertion point ReadWrite", [&] {
        if (stream)
            stream->XferInt32(id_);
    });
}
