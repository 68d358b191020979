/*
 * Passes type code 0 to the base, which keeps all the data.
 */
#include "ui/browser/ZelCQueryFieldString.h"

#include <utility>

ZelCQueryFieldString::ZelCQueryFieldString(int id, std::wstring label) : ZelCQueryField(id, 0, std::move(label)) {}

ZelCQueryFieldString::~ZelCQueryFieldString() = default;
