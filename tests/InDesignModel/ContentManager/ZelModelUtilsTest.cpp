// The model utilities' registry of document records: one shared record per document, counted
// references, and a record that leaves the registry at its last release.

#include "../Core/ModelDocumentFixture.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/VyZiDocData.h"
#include "host/base/HostConstants.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>

namespace
{

// A host with the model plug-in's resource table loaded in process.
class ModelHost
{
public:
    ModelHost() { loaded_ = host_.LoadPlugIn(&plugIn_); }
    bool IsLoaded() const { return loaded_; }
    hs::InterfacePtr<IZelModelUtils> Utils()
    {
        return hs::InterfacePtr<IZelModelUtils>(host_->GetWorkspaceRef(), IZelModelUtils::kDefaultIID);
    }

private:
    hs::PlugIn plugIn_{&ZelModelResources()};
    hs::TestHost host_;
    bool loaded_ = false;
};

TEST(ZelModelUtilsRegistryTest, OneRecordPerDocumentWithCountedReferences)
{
    ModelHost host;
    ASSERT_TRUE(host.IsLoaded());
    hs::DocBuilder builder;
    hs::DocBuilder other;
    const hs::UIDRef document = builder.GetDocument();
    hs::InterfacePtr<hs::IBlackBoxData> blackBox(document, hs::IID_IBLACKBOXDATA);
    const hs::int32 blocksBefore = blackBox->GetBlockCount();

    VyZiDocData* first = VyZiDocData::Acquire(document);
    ASSERT_NE(first, nullptr);
    VyZiDocData* second = host.Utils()->GetDocData(document);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    VyZiDocData* another = VyZiDocData::Acquire(other.GetDocument());
    EXPECT_NE(another, first) << "the key is the document's database";

    EXPECT_EQ(first->GetDocumentId(), 0);
    EXPECT_EQ(first->GetLastBoxId(), 0);
    EXPECT_EQ(first->GetEiCount(), 0u);
    EXPECT_FALSE(first->IsModified());

    first->Release();
    EXPECT_EQ(second->GetReferenceCount(), 1);
    second->Release();
    EXPECT_EQ(blackBox->GetBlockCount(), blocksBefore) << "an unchanged record is not stored";

    VyZiDocData* fresh = VyZiDocData::Acquire(document);
    EXPECT_EQ(fresh->GetReferenceCount(), 1) << "the released record left the registry";
    fresh->SetLastBoxId(12);
    fresh->Release();
    VyZiDocData* reread = VyZiDocData::Acquire(document);
    EXPECT_EQ(reread->GetLastBoxId(), 12) << "the last release stored the change";
    reread->Release();
    another->Release();
}

TEST(ZelModelUtilsRegistryTest, RemoveDocDataForgetsTheEntryOnly)
{
    ModelHost host;
    hs::DocBuilder builder;
    hs::InterfacePtr<IZelModelUtils> utils = host.Utils();
    VyZiDocData* record = utils->GetDocData(builder.GetDocument());
    utils->RemoveDocData(static_cast<hs::uint64>(reinterpret_cast<std::uintptr_t>(builder.GetDataBase())));
    VyZiDocData* next = utils->GetDocData(builder.GetDocument());
    EXPECT_EQ(record->GetReferenceCount(), 1) << "left alone";
    EXPECT_EQ(next->GetReferenceCount(), 1);
    next->Release();
    delete record;
}


// Wrappers of a document that the host closes (the user closes its window, discarding changes)
// may outlive it: the record they share lets go of the closed database. Their later changes and
// their last release write nothing anywhere, and a document opened afterwards, wherever its
// database lands, reads its own stored record.
class ZelModelUtilsClosedDocumentTest : public ModelDocumentFixture
{
protected:
    TestTemporaryHome folder_;
};

TEST_F(ZelModelUtilsClosedDocumentTest, WrappersOutlivingTheirDocumentLetGoOfIt)
{
    const hs::IDFile file(folder_.Path() / "page.hsd");
    {
        KelDocument saved(Builder().GetDocument());
        ASSERT_TRUE(saved.SetDocumentId(7));
        saved.SaveDocData();
    }
    ASSERT_EQ(Documents().SaveAs(Builder().GetDocument(), file), hs::kSuccess);

    auto held = std::make_unique<KelDocument>(Builder().GetDocument());
    auto other = std::make_unique<KelDocument>(Builder().GetDocument());
    ASSERT_TRUE(held->SetDocumentId(9)) << "a change the close discards";
    ASSERT_EQ(Documents().Close(Builder().GetDocument()), hs::kSuccess);
    held->NextBoxId();

    hs::UIDRef reopened;
    ASSERT_EQ(Documents().Open(file, true, &reopened), hs::kSuccess);
    {
        const KelDocument fresh(reopened);
        EXPECT_EQ(fresh.GetDocumentId(), 7) << "the reopened document's own record";
        EXPECT_EQ(fresh.GetLastBoxId(), 0);
    }
    other.reset();
    held.reset();

    const KelDocument fresh(reopened);
    EXPECT_EQ(fresh.GetDocumentId(), 7);
    EXPECT_EQ(fresh.GetLastBoxId(), 0);
    EXPECT_FALSE(reopened.GetDataBase()->IsModified()) << "nothing was written into the reopened document";
    EXPECT_EQ(CountErrorLines(), 0u);
}

} // namespace
