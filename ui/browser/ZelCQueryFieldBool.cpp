/*
 * Passes type code 3 to the base, which keeps all the data.
 */
#include "ui/browser/ZelCQueryFieldBool.h"

#include <utility>

ZelCQueryFieldBool::ZelCQueryFieldBool(int id, std::wstring label) : ZelCQueryField(id, 3, std::move(label)) {}

ZelCQueryFieldBool::~ZelCQueryFieldBool() = default;
