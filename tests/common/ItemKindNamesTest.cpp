/*
 * Pins the size of the item kind name table, a sample of names by index including both ends, and
 * the std::out_of_range raised one step outside either end.
 */
#include "common/ItemKindNames.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ItemKindNamesTest, NamesAtTheEndsOfTheRange)
{
    EXPECT_EQ(ItemKindNames.size(), 19u);
    EXPECT_EQ(ItemKindNames.at(0), "None");
    EXPECT_EQ(ItemKindNames.at(1), "Publication");
    EXPECT_EQ(ItemKindNames.at(6), "Ei");
    EXPECT_EQ(ItemKindNames.at(11), "AdvancePage");
    EXPECT_EQ(ItemKindNames.at(17), "AuxDataBinary");
    EXPECT_EQ(ItemKindNames.at(18), "Sketch");
    EXPECT_THROW(ItemKindNames.at(19), std::out_of_range);
    EXPECT_THROW(ItemKindNames.at(-1), std::out_of_range);
}

} // namespace
