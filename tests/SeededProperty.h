#pragma once
// Property checks for the tests: generated inputs, shrunk to the smallest failing case, with a fixed
// seed and a bounded number of cases so that a failure repeats on every run and machine. Setting
// RapidCheck's own RC_PARAMS (for example "seed=7 max_success=5000") explores further instead, as
// RapidCheck's configuration documents it: what it names is used, what it leaves out takes
// RapidCheck's default (a random seed, 100 cases), except the largest size, which stays the
// property's own unless RC_PARAMS names "max_size" (a property's generators are sized for it).
// scripts/properties.sh runs every property for many cases and several seeds in one command.

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace seeded_property {

struct Bounds
{
    int cases = 100;
    int maxSize = 100;
    std::uint64_t seed = 20260101;
};

/** Checks the property (a callable whose arguments RapidCheck generates, or which draws them with
    *rc::gen::...) and fails the current test with the shrunk counterexample and the seed. */
template <class Testable>
void Check(Testable&& testable, const Bounds& bounds = {})
{
    rc::detail::TestParams params = rc::detail::configuration().testParams;
    const char* chosen = std::getenv("RC_PARAMS");
    if (chosen == nullptr) {
        params.seed = bounds.seed;
        params.maxSuccess = bounds.cases;
        params.maxSize = bounds.maxSize;
    } else if (std::string(chosen).find("max_size") == std::string::npos) {
        params.maxSize = bounds.maxSize;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    rc::detail::TestMetadata metadata;
    metadata.id = std::string(test->test_suite_name()) + "/" + test->name();
    metadata.description = test->name();
    const rc::detail::TestResult result =
        rc::detail::checkTestable(std::forward<Testable>(testable), metadata, params);
    if (!result.template is<rc::detail::SuccessResult>()) {
        std::ostringstream message;
        rc::detail::printResultMessage(result, message);
        ADD_FAILURE() << message.str() << "\n(seed " << params.seed << ", " << params.maxSuccess << " cases)";
    }
}

/** A character of text as the system keeps it in wide strings: any Unicode scalar value, ASCII more
    often, and low surrogates on their own (stored as the unit they are). A high surrogate is left
    out: followed by a low one it reads back from UTF-16 as one character. */
inline rc::Gen<wchar_t> WideCharacter()
{
    return rc::gen::cast<wchar_t>(rc::gen::oneOf(
        rc::gen::inRange<std::uint32_t>(0x20, 0x7F), rc::gen::inRange<std::uint32_t>(0, 0xD800),
        rc::gen::inRange<std::uint32_t>(0xDC00, 0xE000), rc::gen::inRange<std::uint32_t>(0xE000, 0x110000)));
}

inline rc::Gen<std::wstring> WideText()
{
    return rc::gen::container<std::wstring>(WideCharacter());
}

} // namespace seeded_property
