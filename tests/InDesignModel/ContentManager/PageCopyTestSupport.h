#pragma once
// Test support for copying pages and pasting boxes between two open documents.

#include "DocFromServerTestSupport.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/KelPage.h"

#include <memory>
#include <vector>

namespace page_copy_test {

/** The document fetcher's fixture with a target document (system document 500) and a source
    document, each of one-page spreads, and the session's model utilities. */
class TwoDocumentsTest : public doc_from_server_test::DocFromServerTest
{
protected:
    static constexpr int kTargetDocument = 500;

    void MakeDocuments(int targetPages, int sourcePages)
    {
        target_ = std::make_unique<hs::DocBuilder>(hs::DocumentSetup{612, 792, false, 1});
        for (int i = 1; i < targetPages; ++i)
            target_->AddSpread(1);
        source_ = std::make_unique<hs::DocBuilder>(hs::DocumentSetup{612, 792, false, 1});
        for (int i = 1; i < sourcePages; ++i)
            source_->AddSpread(1);
        document_ = KelDocument(target_->GetDocument());
        document_.SetDocumentId(kTargetDocument);
        utils_ = host_.Query<IZelModelUtils>();
        ASSERT_TRUE(utils_);
    }

    void TearDown() override
    {
        document_ = KelDocument();
        target_.reset();
        source_.reset();
        DocFromServerTest::TearDown();
    }

    KelPage TargetPage(std::size_t index) const
    {
        return KelPage(hs::UIDRef(target_->GetDataBase(), target_->GetPages()[index]));
    }
    KelPage SourcePage(std::size_t index) const
    {
        return KelPage(hs::UIDRef(source_->GetDataBase(), source_->GetPages()[index]));
    }

    std::unique_ptr<hs::DocBuilder> target_;
    std::unique_ptr<hs::DocBuilder> source_;
    KelDocument document_;
    hs::InterfacePtr<IZelModelUtils> utils_;
};

}  // namespace page_copy_test
