#pragma once
// Shared by the tests of the object property component and palette: the command codes they meet
// and the sheets' fixture with the libraries' and documents' configuration, no saved filters and no
// stored status answered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/properties/sheets/SheetTestSupport.h"

namespace object_property_test {

using namespace sheet_test;

constexpr int kGetPreference = 95;
constexpr int kSetPreference = 96;
constexpr int kGetLibraries = 159;
constexpr int kDefAuxLibraries = 163;
constexpr int kDefAuxDocuments = 174;
constexpr int kLoadFilter = 191;
constexpr int kDownloadPreview = 213;

// Privileges: the palette, importing and changing libraries.
constexpr int kObjectProperties = 1087;
constexpr int kImportLibraries = 1090;
constexpr int kChangeLibraries = 1091;

class ObjectPropertyTest : public SheetTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        server_.SetAnswer(kGetUsers, FlatAnswer({ValueRow({I(13), I(5), S(L""), S(L"ana"), S(L"Ana")})}));
        server_.SetAnswer(kDefAuxLibraries, ListAnswer({}));
        server_.SetAnswer(kDefAuxDocuments, ListAnswer({}));
        server_.SetAnswer(kLoadFilter, ListAnswer({}));
        server_.SetAnswer(kGetPreference, SimAnswer::Data({SimValue::Array({})}));
        server_.SetAnswer(kSetPreference, SimAnswer::Data({}));
    }
};

} // namespace object_property_test
