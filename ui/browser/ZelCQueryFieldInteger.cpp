/*
 * Passes type code 1 to the base; ZelCQueryFieldKey builds on this class.
 */
#include "ui/browser/ZelCQueryFieldInteger.h"

#include <utility>

ZelCQueryFieldInteger::ZelCQueryFieldInteger(int id, std::wstring label) : ZelCQueryField(id, 1, std::move(label)) {}

ZelCQueryFieldInteger::~ZelCQueryFieldInteger() = default;
