#pragma once
// One binary (asset) file type of the server.

#include "session/ZelIdNameData.h"

/** A binary file type of the image store: id and name. */
class ZelBinaryFileTypeData : public ZelIdNameData
{
public:
    using ZelIdNameData::ZelIdNameData;
};
