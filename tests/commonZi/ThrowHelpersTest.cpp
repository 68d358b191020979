// The document layer's throw helpers: the throw site is the caller's, code and text are kept.

#include "common/SCErrorTypes.h"
#include "common/VyImportImageException.h"
#include "common/VySoapException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace
{

// Checks that the two throw helpers report the place they were called from. Each small thrower
// notes the line of its helper call in gThrowLine and then throws; the table test runs them in
// turn, catches the base class and compares file, line, function, text and code with what is
// expected.
int gThrowLine = 0;

void SortPages()
{
    // The helper call has to stay on the very next line, because the expected line is taken as
    // __LINE__ + 1.
    gThrowLine = __LINE__ + 1;
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, std::string("Can't move page")));
}

void PlaceVirtualPathFile()
{
    gThrowLine = __LINE__ + 1;
    ThrowImportImageException(VyImportImageException(L"Placing: /tmp/a.jpg"));
}

TEST(ThrowHelpersTest, CallerSiteCodeAndTextReachTheCatcher)
{
    const struct {
        void (*thrower)();
        const char* function;
        const char* text;
        std::optional<int> code;
    } rows[] = {
        {&SortPages, "SortPages", "Can't move page", ERR_ERROR_INTERNO},
        {&PlaceVirtualPathFile, "PlaceVirtualPathFile", "Placing: /tmp/a.jpg", std::nullopt},
    };
    for (const auto& row : rows) {
        try {
            row.thrower();
            ADD_FAILURE() << row.function << " threw nothing";
        } catch (const VyBaseException& caught) {
            EXPECT_STREQ(caught.GetThrowFile(), __FILE__);
            EXPECT_EQ(caught.GetThrowLine(), gThrowLine);
            // A substring is enough here, since compilers may spell the function with its
            // signature or namespace.
            EXPECT_NE(std::strstr(caught.GetThrowFunction(), row.function), nullptr) << caught.GetThrowFunction();
            const auto* exception = dynamic_cast<const VyException*>(&caught);
            ASSERT_NE(exception, nullptr);
            EXPECT_STREQ(exception->what(), row.text);
            EXPECT_EQ(exception->GetCode(), row.code);
        }
    }
}

} // namespace
