#pragma once
// The strikethrough of a text run ("CSTRIKETHROUGH"): on for a set switch.

#include "commonZi/TextAttributes/VyCLineAttr.h"

class VyCStrikethroughAttr : public VyCLineAttr
{
public:
    explicit VyCStrikethroughAttr(VyStyle* owner);

protected:
    bool IsOn(const hs::IComposedStyle& style) const override;
    bool AddOnOff(hs::AttributeBossList& list, bool on) const override;
};
