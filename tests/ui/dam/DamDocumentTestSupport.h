#pragma once
// The image upload's tests: a stand-in document whose graphic frames link files of the test's
// folder, against the simulated content server.

#include <optional>

#include "FakeModelUtils.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "ui/dam/DamServerTestSupport.h"

namespace dam_test {

/// DamServerTest with a new stand-in document (one spread) and the model's document data.
class DamDocumentTest : public DamServerTest
{
protected:
    void SetUp() override
    {
        DamServerTest::SetUp();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        NewDocument();
    }

    void TearDown() override
    {
        builder_.reset();
        DamServerTest::TearDown();
    }

    /// A new empty document, the one the test works on from now on.
    virtual void NewDocument()
    {
        builder_.emplace();
        document_ = KelDocument(builder_->GetDocument());
    }

    /// A graphic frame on the first spread linking the file (embedding it with `embed`), with the
    /// EI and asset ids.
    KelPageItem Frame(const fs::path& file, int eiId = 0, int assetId = 0, bool embed = false)
    {
        const hs::UID uid = builder_->AddFrame(builder_->GetSpreads().front(), {10, 10, 60, 60});
        EXPECT_NE(builder_->AddPlacedFile(uid, hs::IDFile(file), embed), hs::kInvalidUID) << file;
        KelPageItem frame(hs::UIDRef(builder_->GetDataBase(), uid));
        frame.SetEiId(eiId);
        frame.SetBinaryId(assetId);
        return frame;
    }

    std::optional<hs::DocBuilder> builder_;
    KelDocument document_;
};

} // namespace dam_test
