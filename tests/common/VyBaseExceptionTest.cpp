/*
 * Checks the text that VyBaseException::GetReport builds from an exception, and the throw site
 * that the Throw helpers stamp on it. A report starts with the concrete type and adds a line for
 * each part that is present: message, error code, additional text, throw site. The tests throw
 * through a helper or fill an exception by hand, catch it through a base class and compare the
 * report or its single fields. Two globals carry the expected line and function name from the
 * throwing function to the test that catches.
 */
#include "common/VyBaseException.h"

#include "common/SCErrorTypes.h"
#include "common/VyAIException.h"
#include "common/VyImportImageException.h"
#include "common/VySoapException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int ThrowLine = 0;
// The throwing function's name as the compiler spells it.
std::string ThrowFunction;

[[noreturn]] void FailMovingPage()
{
    // Taken in the function that throws, so the spelling matches the stamped one whatever form the
    // compiler gives a function name.
    ThrowFunction = VySourceLocation::current().function_name();
    // Names the line of the throw directly below; the two statements have to stay adjacent or the
    // expected throw site is off.
    ThrowLine = __LINE__ + 1;
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, "Can't move page"));
}

TEST(VyBaseExceptionTest, ReportOfAStampedSoapException)
{
    try {
        FailMovingPage();
    } catch (const VyException& error) {
        // Adjacent literals are joined before the first +, so __FILE__ becomes part of one literal
        // and only the line and function are added at run time.
        const std::string expected = "exception: struct VySoapException\nwhat(): Can't move page\n"
                                     "error_code: 36 (ERR_ERROR_INTERNO)\nthrow_site: " __FILE__ ":" +
                                     std::to_string(ThrowLine) + " in " + ThrowFunction;
        EXPECT_NE(ThrowFunction.find("FailMovingPage"), std::string::npos) << ThrowFunction;
        EXPECT_EQ(VyBaseException::GetReport(error), expected);
        return;
    }
    FAIL() << "nothing thrown";
}

TEST(VyBaseExceptionTest, ReportLeavesOutMissingParts)
{
    // Code only: no what() line. Thrown directly: no throw site.
    EXPECT_EQ(VyBaseException::GetReport(VySoapException(ERR_SOAP)),
              "exception: struct VySoapException\nerror_code: 7 (ERR_SOAP)");

    VyException withAdditional("Invalid file: a.zip");
    withAdditional.SetAdditional("more");
    EXPECT_EQ(VyBaseException::GetReport(withAdditional),
              "exception: struct VyException\nwhat(): Invalid file: a.zip\nadditional: more");

    VyException lineZero("x");
    lineZero.SetThrowSite("file.cpp", 0, "f()");
    EXPECT_EQ(VyBaseException::GetReport(lineZero), "exception: struct VyException\nwhat(): x");

    VyException noFunction("x");
    noFunction.SetThrowSite("file.cpp", 12, "");
    EXPECT_EQ(VyBaseException::GetReport(noFunction), "exception: struct VyException\nwhat(): x\nthrow_site: file.cpp:12");

    VyException emptyFile("x");
    emptyFile.SetThrowSite("", 12, "f()");
    EXPECT_EQ(VyBaseException::GetReport(emptyFile), "exception: struct VyException\nwhat(): x");

    EXPECT_EQ(VyBaseException::GetReport(VyBaseException()), "exception: struct VyBaseException");
    EXPECT_EQ(VyBaseException::GetReport(VyAIException("")), "exception: struct VyAIException");
}

TEST(VyBaseExceptionTest, WideMessagesBecomeUtf8)
{
    // The comparison is byte by byte: U+00E9 takes two bytes in UTF-8, C3 A9, and U+20AC in the
    // next line takes three, E2 82 AC.
    EXPECT_STREQ(VyException(L"Caf\u00E9").what(), "Caf\xC3\xA9");
    EXPECT_STREQ(VyImportImageException(L"Placing: /tmp/\u20AC.jpg").what(), "Placing: /tmp/\xE2\x82\xAC.jpg");
    const VySoapException soap(ERR_LOGIN, L"\u00D1");
    EXPECT_STREQ(soap.what(), "\xC3\x91");
    EXPECT_EQ(soap.GetCode(), ERR_LOGIN);
    // Without a code the optional is empty, which is different from holding 0, the value of
    // ERR_NOERROR.
    EXPECT_FALSE(VyException("x").GetCode().has_value());
}

TEST(VyBaseExceptionTest, EveryHelperStampsAndCatchesThroughTheBases)
{
    // The unary plus turns each lambda into a plain function pointer. Without it the four lambdas
    // would have four different types and could not share one initializer list.
    const auto helpers = {
        +[] { ThrowException(VyException("general")); },
        +[] { ThrowSoapException(VySoapException(ERR_NODOC, "soap")); },
        +[] { ThrowAIException(VyAIException("ai")); },
        +[] { ThrowImportImageException(VyImportImageException(L"image")); },
    };
    // Runs parallel to helpers: both lists need the same order and length, as index moves along
    // with the loop.
    const char* types[] = {"struct VyException", "struct VySoapException", "struct VyAIException",
                           "struct VyImportImageException"};
    std::size_t index = 0;
    for (auto helper : helpers) {
        const std::string type = types[index++];
        try {
            helper();
        } catch (const VyException& error) {
            const std::string report = VyBaseException::GetReport(error);
            // rfind with position 0 finds a match only at the start, so this is a prefix test. The
            // newline in the prefix makes sure that the type name ends there.
            EXPECT_EQ(report.rfind("exception: " + type + "\n", 0), 0u) << report;
            EXPECT_STREQ(error.GetThrowFile(), __FILE__);
            EXPECT_GT(error.GetThrowLine(), 0);
            // The lambda sits inside this test's body, so its spelled name contains the test's
            // name; a site taken inside the helper itself would not.
            EXPECT_NE(std::string(error.GetThrowFunction()).find("EveryHelperStampsAndCatchesThroughTheBases"),
                      std::string::npos)
                << error.GetThrowFunction();
        }
        try {
            helper();
        } catch (const VyBaseException& error) {
            // Caught through the lowest base, the report still has to name the concrete type.
            EXPECT_EQ(VyBaseException::GetReport(error).rfind("exception: " + type, 0), 0u);
        }
        EXPECT_THROW(helper(), std::exception);
    }
    EXPECT_THROW(throw VySoapException(ERR_SOAP), VySoapException);
    EXPECT_THROW(throw VyAIException("x"), VyException);
}

TEST(VyBaseExceptionTest, RethrowingReplacesTheThrowSite)
{
    try {
        try {
            ThrowException(VyException("first"));
        } catch (const VyException& inner) {
            // The caught object is const, so the new site goes on a copy. The copy keeps the
            // message "first", and the site stamped by ThrowException is replaced as a whole.
            VyException copy = inner;
            copy.SetThrowSite("outer.cpp", 7, "Outer()");
            throw copy;
        }
    } catch (const VyException& outer) {
        EXPECT_EQ(VyBaseException::GetReport(outer),
                  "exception: struct VyException\nwhat(): first\nthrow_site: outer.cpp:7 in Outer()");
    }
}

TEST(VyBaseExceptionTest, ThrowVyExceptionStampsTheCallersSite)
{
    // Points at the ThrowVyException call two lines down; a line inserted between them breaks the
    // comparison.
    const int line = __LINE__ + 2;
    try {
        ThrowVyException(VyException(L"OutOfMemory"));
    } catch (const VyException& error) {
        EXPECT_STREQ(error.what(), "OutOfMemory");
        EXPECT_STREQ(error.GetThrowFile(), __FILE__);
        EXPECT_EQ(error.GetThrowLine(), line);
        EXPECT_NE(std::string(error.GetThrowFunction()).find("ThrowVyExceptionStampsTheCallersSite"),
                  std::string::npos)
            << error.GetThrowFunction();
    }
}

} // namespace
