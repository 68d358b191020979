#pragma once
// The character formatting container: "CSTYLENAME" and the 18 character attributes.

#include "commonZi/TextAttributes/VyNamedStyle.h"

class VyFontUsed;

/** Writes and reads a run's character style name and attributes (see VyNamedStyle), and answers
    the font face attribute's question which font stands in for a family and style the machine
    lacks, from the font-use records of the enclosing bundle. Main thread only; not copyable. */
class VyCharStyle : public VyNamedStyle
{
public:
    /** The records are not owned and must outlive the container; null means none. */
    explicit VyCharStyle(const std::vector<VyFontUsed>* fontsUsed, hs::IDocument* context = nullptr);

    /** Applies the character style named in text (0xCA0D, kind 0x235) to the range. */
    void ApplyNamedStyle(hs::int32 start, hs::int32 length) override;
    /** The replacement of the first record whose style and family equal the pair exactly; empty
        when none does. */
    hs::PMString LookupFont(const hs::PMString& family, const hs::PMString& style) const override;

private:
    const std::vector<VyFontUsed>* fontsUsed_;
};
