/*
 * Orders keys by two fields: (1, 9) < (2, 3) < (2, 5).
 */
#include "commonZi/KelBoxKey.h"

bool KelBoxKey::operator<(const KelBoxKey& other) const
{
    if (eiId_ != other.eiId_)
        return eiId_ < other.eiId_;
    return boxId_ < other.boxId_;
}
