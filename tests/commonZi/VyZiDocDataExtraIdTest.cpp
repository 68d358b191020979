// The document record's lookup by extra EI id against a plain scan of its entries, over random
// sequences (seeded, so that a failure repeats) of entries set, removed and cleared.

#include "commonZi/VyZiDocData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

// The first entry in EI id order with the extra id: what the record's lookup answers.
std::int32_t ScanForExtraId(const std::map<std::int32_t, std::int32_t>& extraById, std::int32_t extraId)
{
    for (const auto& [eiId, extra] : extraById) {
        if (extra == extraId)
            return eiId;
    }
    return 0;
}

TEST(VyZiDocDataExtraId, TheLookupAnswersAsAScanOfTheEntriesInIdOrder)
{
    std::mt19937 random(136);
    std::uniform_int_distribution<int> kind(0, 11);
    std::uniform_int_distribution<std::int32_t> eiIds(1, 12);
    std::uniform_int_distribution<std::int32_t> extraIds(0, 5);
    for (int sequence = 0; sequence < 200; ++sequence) {
        VyZiDocData data{hs::UIDRef()};
        std::map<std::int32_t, std::int32_t> model;
        for (int step = 0; step < 40; ++step) {
            const int what = kind(random);
            const std::int32_t eiId = eiIds(random);
            if (what < 8) {
                VyDocEiInfo entry(eiId);
                entry.SetExtraEiId(extraIds(random));
                data.SetEiInfo(entry);
                model[eiId] = entry.GetExtraEiId();
            } else if (what < 11) {
                data.RemoveEiInfo(eiId);
                model.erase(eiId);
            } else {
                data.ClearEiInfos();
                model.clear();
            }
            for (std::int32_t extraId = 0; extraId <= 5; ++extraId) {
                const VyDocEiInfo* found = data.FindEiInfoByExtraId(extraId);
                ASSERT_EQ(found != nullptr ? found->GetId() : 0, ScanForExtraId(model, extraId))
                    << "sequence " << sequence << ", step " << step << ", extra id " << extraId;
            }
        }
    }
}

} // namespace
