#pragma once
// The page-side code that page records send for the host's position of a page.

/// 3 for the host's position 2, 2 for position 3, 1 for any other.
inline int PageSideCode(int position)
{
  if (position == 2)
    return 3;
  if (position == 3)
    return 2;
  return 1;
}
