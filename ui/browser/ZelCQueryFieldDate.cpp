/*
 * Passes type code 4 to the base, which keeps all the data.
 */
#include "ui/browser/ZelCQueryFieldDate.h"

#include <utility>

ZelCQueryFieldDate::ZelCQueryFieldDate(int id, std::wstring label) : ZelCQueryField(id, 4, std::move(label)) {}

ZelCQueryFieldDate::~ZelCQueryFieldDate() = default;
