#pragma once
// One tagged run of a text about to be replaced.

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/RangeData.h"
#include "host/text/TextRange.h"

/**
    What the replace pre-process records of a tagged run in the replaced text: the run's tag values
    and its tag attribute (one reference held while the record lives), the run's range and the
    whole replaced range with its story. A plain value; copies share the tag.
*/
struct ReplacedRun
{
    hs::int32 objectType = 0;
    hs::int32 objectId = 0;
    hs::int32 nodeId = 0;
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag;
    hs::RangeData run;
    hs::TextRange replaced;
};
