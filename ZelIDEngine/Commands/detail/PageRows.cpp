/*
 * Holds the rules the page commands share for errors, page sides and page order. A PageOrderRule
 * scans the rows once, when built, and GivePageRow then asks it for each page's order value.
 */
#include "ZelIDEngine/Commands/detail/PageRows.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "commonZi/KelPage.h"

namespace engine_detail {

namespace {

// The host's side codes of facing pages.
constexpr int kRightHandSide = 2;
constexpr int kLeftHandSide = 3;

bool RowsListPage(const std::vector<SDApplyDocPage>& rows, int pageId)
{
  for (const SDApplyDocPage& row : rows) {
    if (row.GetIntField0() == pageId)
      return true;
  }
  return false;
}

} // namespace

void ThrowPageCommandError(const char* message, const VySourceLocation& site)
{
  ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, std::string(message)), site);
}

// Page 7 needs side 2 and page 8 side 3; zero counts as even.
bool SideFitsNumber(int side, int pageNumber)
{
  return side == (pageNumber % 2 != 0 ? kRightHandSide : kLeftHandSide);
}

PageOrderRule::PageOrderRule(const std::vector<SDApplyDocPage>& rows, int pageIdA, int pageIdB, bool switchedOn)
  : applies(switchedOn && RowsListPage(rows, pageIdA) && RowsListPage(rows, pageIdB)), pageIdB(pageIdB)
{
}

// With A = 10, B = 11 and both listed, row 11 gets 0 and row 10 its field 2; were row 10 missing,
// row 11 would keep its field 2.
int PageOrderRule::OrderOf(const SDApplyDocPage& row) const
{
  return applies && row.GetIntField0() == pageIdB ? 0 : row.GetIntField2();
}

void GivePageRow(KelPage& page, const SDApplyDocPage& row, const PageOrderRule& rule)
{
  page.SetPageId(row.GetIntField0());
  page.SetOrder(rule.OrderOf(row));
  page.SetTransientFlag2(true);
}

} // namespace engine_detail
