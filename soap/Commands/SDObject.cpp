/*
 * Builds a new row with 14 already in slot 3; the row-wrapping constructor leaves that slot as
 * received.
 */
#include "soap/Commands/SDObject.h"

SDObject::SDObject(struct soap* context) : SoapData(kFieldCount, context)
{
  SetInt(3, 14);
}
