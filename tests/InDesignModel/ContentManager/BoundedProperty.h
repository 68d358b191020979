#pragma once
// A property checked over a bounded number of generated cases from a fixed seed, so that a run
// takes a known time and a failure repeats; the failing case is shrunk to the smallest one.

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace bounded_property
{

/** Checks the property (a callable drawing generated values, asserting with RC_ASSERT) over
    `cases` cases of sizes up to `maxSize` from `seed`; a failure fails the running test with
    RapidCheck's report of the shrunk case. ZEL_PROPERTY_SEED and ZEL_PROPERTY_CASES, when set,
    replace the seed and the number of cases (to explore further by hand). */
template <class Property>
void Check(Property&& property, int cases, int maxSize, std::uint64_t seed)
{
    if (const char* chosen = std::getenv("ZEL_PROPERTY_SEED"))
        seed = std::strtoull(chosen, nullptr, 10);
    if (const char* chosen = std::getenv("ZEL_PROPERTY_CASES"))
        cases = std::atoi(chosen);
    rc::detail::TestParams params;
    params.seed = seed;
    params.maxSuccess = cases;
    params.maxSize = maxSize;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    rc::detail::TestMetadata metadata;
    metadata.id = std::string(info->test_suite_name()) + "/" + info->name();
    metadata.description = info->name();
    const rc::detail::TestResult result =
        rc::detail::checkTestable(std::forward<Property>(property), metadata, params);
    if (!result.template is<rc::detail::SuccessResult>()) {
        std::ostringstream report;
        rc::detail::printResultMessage(result, report);
        ADD_FAILURE() << report.str() << "\nseed " << seed;
    }
}

} // namespace bounded_property
