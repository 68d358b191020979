/*
 * Copies the page layouts KelDocument reports for an editorial item into rows of its check-in
 * record; both overloads apply the same tests and share one copying loop.
 */
#include "commonZi/EiLayoutRows.h"

#include <vector>

#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoEILayout.h"

namespace {

void AddRows(int eiId, const std::vector<KelDocument::EiLayout>& layouts, SDInfoEI& record)
{
    for (const KelDocument::EiLayout& entry : layouts) {
        SDInfoEILayout row;
        row.SetIntField1(eiId);
        row.SetIntField2(entry.pageId);
        row.SetIntField3(entry.left);
        row.SetIntField4(entry.top);
        row.SetIntField5(entry.width);
        row.SetIntField6(entry.height);
        row.SetIntField7(entry.stackingPosition);
        record.AddLayout(row);
    }
}

} // namespace

void AddEiLayoutRows(KelDocument& document, int eiId, SDInfoEI& record)
{
    const int type = document.GetEiType(eiId);
    std::vector<KelDocument::EiLayout> layouts;
    // The type is tested first, so the layouts of types 1 and 2 are not even asked for. When
    // GetEiLayouts answers false, the record stays as it was.
    if (type == 1 || type == 2 || !document.GetEiLayouts(eiId, layouts))
        return;
    AddRows(eiId, layouts, record);
}

void AddEiLayoutRows(KelDocument& document, int eiId, const std::vector<KelPageItem>& frames, SDInfoEI& record)
{
    const int type = document.GetEiType(eiId);
    std::vector<KelDocument::EiLayout> layouts;
    // Same tests as above; the caller's frames are merely passed on.
    if (type == 1 || type == 2 || !document.GetEiLayouts(eiId, frames, layouts))
        return;
    AddRows(eiId, layouts, record);
}
