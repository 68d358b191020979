/*
 * Copies one overflow entry into a new report row under the EI id the caller chooses.
 */
#include "ZelIDEngine/Commands/detail/OverflowRow.h"

namespace engine_detail {

SDBoxOverflowInfo OverflowRow(int eiId, const IZelEIContentManager::overflow& entry)
{
  SDBoxOverflowInfo row;
  row.SetEiId(eiId);
  row.SetNodeId(entry.nodeId);
  row.SetOverflowChars(entry.overflowLength);
  return row;
}

} // namespace engine_detail
