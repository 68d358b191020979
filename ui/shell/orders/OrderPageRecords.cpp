/*
 * Copies rows of a server document record into an open document, one loop for pages and one for
 * editorial items. A row that cannot be read is passed over, so the remaining rows are still
 * written.
 */
#include "ui/shell/orders/OrderPageRecords.h"

#include "commonZi/KelDocument.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoPages.h"

void WritePageRecords(KelDocument& document, const SDInfoDoc& record)
{
  for (int i = 0; i < record.GetInfoPageCount(); ++i) {
    SDInfoPages row;
    if (!record.GetInfoPage(i, row))
      continue;
    // Page numbers in the rows start at 1 and document indexes at 0, so number 3 addresses index
    // 2.
    const int index = row.GetIntField7() - 1;
    const ZiPage page = document.GetPageByIndex(index);
    if (!page.IsValid())
      continue;
    VyZiPageData data(page);
    data.SetPageId(row.GetIntField0());
    data.SetOrder(row.GetIntField8());
    data.SetPageIndex(index);
    data.SetEiId(row.GetIntField19());
  }
}

void WriteEiRecords(KelDocument& document, const SDInfoDoc& record)
{
  for (int i = 0; i < record.GetInfoEICount(); ++i) {
    SDInfoEI ei;
    if (!record.GetInfoEI(i, ei))
      continue;
    document.SetEiExtraId(ei.GetIntField0(), ei.GetIntField20());
    document.SetEiText(ei.GetIntField0(), ei.GetStringField9());
    document.SetEiType(ei.GetIntField0(), ei.GetIntField11());
  }
}
