/*
 * Hands the named-style base the factory for its VyCCPIStyleNameAttr.
 */
#include "commonZi/TextAttributes/VyCPICharStyle.h"

#include "commonZi/TextAttributes/VyCCPIStyleNameAttr.h"

VyCPICharStyle::VyCPICharStyle(hs::IDocument* context) : VyNamedStyle(context, &MakeStyleName<VyCCPIStyleNameAttr>) {}
