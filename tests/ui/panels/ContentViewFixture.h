#pragma once
// A host with a fixture content manager, fixture EI items and the fixture content, for the content
// view's and the content tree panel's tests.

#include "FixtureContentManager.h"
#include "WorkspaceFake.h"
#include "common/XercesTestEnvironment.h"
#include "host/testing/TestHost.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

/** The text of a file of tests/ui/panels/data. */
inline std::string ReadContentViewData(const std::string& name)
{
    std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/tests/ui/panels/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/** The path of a file of tests/ui/panels/data. */
inline std::string ContentViewDataPath(const std::string& name)
{
    return std::string(ZEL_SOURCE_DIR) + "/tests/ui/panels/data/" + name;
}

/**
    Starts a host, installs the fixture content manager and serves "content-view.xml" with
    "content-view.xsd" (schema name "Article") as the content of EI 5.
*/
class ContentViewFixture : public ::testing::Test
{
protected:
    static constexpr int kEiKind = 6;
    static constexpr int kFixtureEiId = 5;

    void SetUp() override
    {
        EnsureXercesInitialised();
        manager_ = InstallWorkspaceFake<FixtureContentManager>();
        ASSERT_NE(manager_, nullptr);
        content_ = manager_->Serve(kEiKind, kFixtureEiId, ReadContentViewData("content-view.xml"),
                                   ReadContentViewData("content-view.xsd"), L"Article");
        ASSERT_NE(content_->GetDocument(), nullptr);
    }

    void TearDown() override { host_->ShutDown(); }

    /** An item of the kind and id whose server record holds the values at positions 12 (content),
        31 and 34 (editable). Items are cached by kind and id: the same pair gives the same item,
        refreshed with these values. */
    static ZelItemRef MakeItem(int kind, int id, int contentFlag, int editable, int position31 = 0)
    {
        const auto row = SimServerRow::ServerObject(kind, id)
                             .Int(12, contentFlag)
                             .Int(31, position31)
                             .Int(34, editable)
                             .ToArray();
        return ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    }

    hs::TestHost host_;
    FixtureContentManager* manager_ = nullptr;
    KelXMLContent* content_ = nullptr;
};
