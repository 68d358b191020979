#pragma once
// The underline of a text run ("CUNDERLINE"): on only for underline mode 1.

#include "commonZi/TextAttributes/VyCLineAttr.h"

class VyCUnderlineAttr : public VyCLineAttr
{
public:
    explicit VyCUnderlineAttr(VyStyle* owner);

protected:
    bool IsOn(const hs::IComposedStyle& style) const override;
    bool AddOnOff(hs::AttributeBossList& list, bool on) const override;
};
