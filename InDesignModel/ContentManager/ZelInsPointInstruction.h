#pragma once
// The legacy text form of an insertion point: "<@VyLEI@>", the decimal id, one closing character.

#include "host/base/WideString.h"

/** What ParseInsPointInstruction found: whether the text is an insertion point, and its id. */
struct ZelInsPointInstruction
{
    int isInsertionPoint = 0;
    int id = 0;
};

/** Says "not an insertion point" with id 0. */
void InitInsPointInstruction(ZelInsPointInstruction& record);

/**
    Fills the record from the text. A text shorter than the prefix or with another prefix is no
    insertion point. Otherwise the id text runs from after the prefix up to, not including, the
    last character, which is always taken as the closing one; it must read wholly as a decimal int
    in the "C" locale (white space around it allowed). When it does not (the empty text included),
    the text is no insertion point and the id is 0. Never throws.
*/
void ParseInsPointInstruction(const hs::WideString& text, ZelInsPointInstruction& record);
