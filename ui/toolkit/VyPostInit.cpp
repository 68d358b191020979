/*
 * Leaves overriding PostInit optional: the default version does nothing.
 */
#include "ui/toolkit/VyPostInit.h"

VyPostInit::~VyPostInit() = default;

void VyPostInit::PostInit()
{
}
