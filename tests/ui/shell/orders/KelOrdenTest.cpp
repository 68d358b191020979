#include "ui/shell/orders/KelOrden.h"

#include <gtest/gtest.h>

namespace {

TEST(KelOrden, StartsWithoutErrorAndAnswersNoTimeLimit)
{
  const KelOrden order(KelOrden::kRetirarPagina, true);
  EXPECT_FALSE(order.HasError());
  EXPECT_EQ(order.GetTimeout(), -1);
  EXPECT_FALSE(order.IsDeleteAfterRun());
}

} // namespace
