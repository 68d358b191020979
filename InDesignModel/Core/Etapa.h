#pragma once
// The state of a privilege at one workflow stage.

#include "host/base/HostTypes.h"

/** One stage row of a privilege granted stage by stage. */
class Etapa
{
public:
    virtual ~Etapa() = default;

    hs::int32 stageId = 0;
    // 1 = granted.
    hs::int32 state = 0;
};
