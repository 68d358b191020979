#pragma once
// The overflow rows the document commands report.

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "soap/Commands/SDBoxOverflowInfo.h"

namespace engine_detail {

/// The row reporting `entry` under EI `eiId`: the EI id, the content node, the characters that do
/// not fit. A heap row (owned).
SDBoxOverflowInfo OverflowRow(int eiId, const IZelEIContentManager::overflow& entry);

} // namespace engine_detail
