// Copying pages of another open document into a document, applying a page's tag replacements, and
// the page locator of the box paste.

#include "commonZi/KelDocument.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "common/VyTranslations.h"
#include "commonZi/DocObserverSuspension.h"
#include "commonZi/ZelMergingScope.h"
#include "soap/Commands/SDApplyDocPage.h"

// Both scope objects must outlive DuplicatePages, so they are named locals that last until the
// return.
void KelDocument::CopyPages(std::vector<KelPage>& copies, const std::vector<KelPage>& pages)
{
    const DocObserverSuspension quietObserver(GetUIDRef());
    const ZelMergingScope merging;
    const std::vector<ZiPage> made = DuplicatePages(std::vector<ZiPage>(pages.begin(), pages.end()));
    // Cleared only after pages has been read and duplicated, so an exception from the duplication
    // leaves copies as it was.
    copies.clear();
    for (const ZiPage& page : made)
        copies.emplace_back(page);
}

void KelDocument::ReplaceTags(const SDApplyDocPage& record)
{
    KelPage page;
    FindPageById(page, record.GetIntField0());
    // An unknown page id is reported as an error before any tag is touched.
    if (!page.IsValid())
        ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, Translate(L"Page not found")));
    page.ReplaceTags(record);
}

void KelDocument::LocatePastePage::Locate(KelPage& page, std::int32_t pageId)
{
    const auto mapped = pageMap_.find(pageId);
    // With 7 mapped to 12, a request for page 7 looks up 12. An id without an entry, such as 9, is
    // looked up unchanged.
    LocatePage::Locate(page, mapped != pageMap_.end() ? mapped->second : pageId);
}
