/*
 * Checks the runner's filter matching against a table of names and patterns, then the list of
 * names it draws from the registered tests. The second check uses the first as its data: it
 * narrows the filter to this program's own cases and counts them, so a row added to the table
 * changes the expected count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "testing/runner/EachTestInItsOwnProcess.h"

namespace {

struct FilterCase
{
    const char* name;
    const char* filter;
    bool selected;
};

class GoogleTestFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(GoogleTestFilterTest, SelectsAsGoogleTestDoes)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(MatchesGoogleTestFilter(c.name, c.filter), c.selected) << c.name << " with " << c.filter;
}

// A part after "-" takes names away, and with no part before it everything else stays: "-*.Other"
// selects Suite.Case. A pattern must cover the whole name, so "Suite.Ca" fails.
INSTANTIATE_TEST_SUITE_P(Cases, GoogleTestFilterTest, ::testing::Values(
    FilterCase{"Suite.Case", "*", true},
    FilterCase{"Suite.Case", "", true},
    FilterCase{"Suite.Case", "Suite.*", true},
    FilterCase{"SuiteTwo.Case", "Suite.*", false},
    FilterCase{"Prefix/Suite.Case/Param_1", "Prefix/Suite.*", true},
    FilterCase{"Suite.Case", "Suite.Cas?", true},
    FilterCase{"Suite.Case", "Suite.Ca", false},
    FilterCase{"Suite.Case", "Other.*:Suite.Case", true},
    FilterCase{"Suite.Case", "Suite.*-Suite.Case", false},
    FilterCase{"Suite.Other", "Suite.*-Suite.Case", true},
    FilterCase{"Suite.Case", "-*.Other", true},
    FilterCase{"Suite.Case", "*.*se*", true},
    FilterCase{"Suite.Case", "*x*", false},
    // Google Test's rule for a disabled suite or case name.
    FilterCase{"Prefix/DISABLED_Suite", "DISABLED_*:*/DISABLED_*", true},
    FilterCase{"DISABLED_Case", "DISABLED_*:*/DISABLED_*", true},
    FilterCase{"Case_DISABLED_", "DISABLED_*:*/DISABLED_*", false}));

// The names the runner forks for: every registered case the filter selects, none disabled.
TEST(SelectedTestNames, NamesEveryCaseTheFilterSelectsAndNoDisabledOne)
{
    const std::string filter = GTEST_FLAG_GET(filter);
    GTEST_FLAG_SET(filter, "Cases/GoogleTestFilterTest.*:SelectedTestNames.*");
    const std::vector<std::string> names = SelectedTestNames();
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // narrowed filter set.
    GTEST_FLAG_SET(filter, filter);
    // 16 table rows, numbered 0 to 15, and the one enabled SelectedTestNames case.
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Cases/GoogleTestFilterTest.SelectsAsGoogleTestDoes/15"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "SelectedTestNames.NamesEveryCaseTheFilterSelectsAndNoDisabledOne"), 1);
}

TEST(SelectedTestNames, DISABLED_IsNeverNamed)
{
}

} // namespace
