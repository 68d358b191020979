#pragma once
// The formatting answers of the text utilities (host-internal; see ITextUtils).

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;
class ITextScanner;

namespace textattrs {

bool16 GetFontNames(const IPMUnknown* familyAttribute, const IPMUnknown* styleAttribute, IDataBase* db, PMString* family,
                    PMString* style);
bool16 GetListNumber(ITextScanner* scanner, int32 position, PMString* text, int32* count);
// The number in the numbering format's digits: roman or letters for their formats, else arabic.
std::string FormatListNumber(ClassID format, int32 number);

}  // namespace textattrs
}  // namespace hs
