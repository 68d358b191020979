#pragma once
// The function-object type record built from its server row.

#include "session/ZelObjFuncTypeData.h"

class SDObjFuncType;

namespace zel_config_detail {

/// Elements 0, 1, 2, 3 and 5 of the row, and one name per readable row of the list at element 4
/// (elements 0, 1, 2, 3 to 7, 8 and 11 of each); name items that are not rows are skipped.
ZelObjFuncTypeData ObjFuncTypeFromRow(const SDObjFuncType& row);

} // namespace zel_config_detail
