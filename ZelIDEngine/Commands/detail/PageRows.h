#pragma once
// The page rows of the page commands: reading them, the sides they fit and their order values.

#include <vector>

#include "common/VySourceLocation.h"
#include "soap/Commands/SDApplyDocPage.h"

class KelPage;

namespace engine_detail {

/// Throws VySoapException (36, message): the page commands' own failures.
[[noreturn]] void ThrowPageCommandError(const char* message,
                                        const VySourceLocation& site = VySourceLocation::current());

/// Rows 0 to count-1 as `read` gives them (the rows share the request's context, or copy a heap
/// row). Throws "Invalid data" when there is none or one is missing.
template <class Read>
std::vector<SDApplyDocPage> ReadPageRows(int count, Read read)
{
  if (count <= 0)
    ThrowPageCommandError("Invalid data");
  std::vector<SDApplyDocPage> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    SDApplyDocPage row(static_cast<vys__array*>(nullptr));
    if (!read(i, row))
      ThrowPageCommandError("Invalid data");
    rows.push_back(row);
  }
  return rows;
}

/// Whether a page of the host side code fits a page number: odd numbers are right-hand pages
/// (side 2), even numbers left-hand pages (side 3); a single page (side 1) fits none.
bool SideFitsNumber(int side, int pageNumber);

/**
    The order rule: while switched on and both page ids A and B occur among the rows, page B takes
    the order value 0; every other page takes its page number (field 2).
*/
struct PageOrderRule
{
  PageOrderRule(const std::vector<SDApplyDocPage>& rows, int pageIdA, int pageIdB, bool switchedOn);

  int OrderOf(const SDApplyDocPage& row) const;

  bool applies = false;
  int pageIdB = 0;
};

/// Gives the page the row: its server page id, its order value and transient flag 2.
void GivePageRow(KelPage& page, const SDApplyDocPage& row, const PageOrderRule& rule);

} // namespace engine_detail
