#pragma once

// A fixture with a document (id 7) as check-in finds it: model utilities, content manager and the
// document's transient data faked, and a temporary folder for the files written.

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "WorkspaceFake.h"
#include "common/ScopedTempFolder.h"
#include "commonZi/KelDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeZelContentManager.h"

#include <gtest/gtest.h>

namespace check_in_document_test
{

/** The document's EI records are left to the test; `contents_` records the content manager's calls. */
class CheckInDocumentTest : public ::testing::Test
{
protected:
    explicit CheckInDocumentTest(const hs::DocumentSetup& setup) : builder_(setup)
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        contents_ = InstallWorkspaceFake<FakeZelContentManager>();
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(7);
        transient_ = hs::InterfacePtr<IVyTransDocData>(builder_.GetDocument(), IVyTransDocData::kDefaultIID);
    }

    FakeVyTransDocData& Transient() { return static_cast<FakeVyTransDocData&>(*transient_.get()); }

    hs::TestHost host_;
    hs::DocBuilder builder_;
    ScopedTempFolder folder_;
    FakeZelContentManager* contents_ = nullptr;
    hs::InterfacePtr<IVyTransDocData> transient_;
    KelDocument document_;
};

} // namespace check_in_document_test
