// The order base and the queue: the edge cases of the hand-over and the errors of a failing order.

#include "ui/shell/orders/KelOrden.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "TestTemporaryHome.h"
#include "common/VyException.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ServerCallTestSupport.h"
#include "soapH.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/OrdersTestSupport.h"

namespace {

using orders_test::StoppedToken;
using orders_test::TestOrder;

struct EdgeCase {
  const char* name;
  std::function<void()> check;
};

// googletest finds this function by argument-dependent lookup and uses it to show the parameter in
// its messages, so a failing case prints its name and not the raw bytes of the struct.
void PrintTo(const EdgeCase& edgeCase, std::ostream* out)
{
  *out << edgeCase.name;
}

class OrderEdgeCases : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(OrderEdgeCases, Hold)
{
  // An ASSERT that fails inside the lambda returns from the lambda alone. That is enough here
  // because nothing follows the call in the test body.
  GetParam().check();
}

// The lambdas capture nothing and build their own queue and orders, so the cases share no state
// and may run in whatever order is chosen.
const EdgeCase kEdgeCases[] = {
    {"FirstOnAnEmptyQueue",
     [] {
       KelOrdenManager queue;
       EXPECT_EQ(queue.First(), nullptr);
       EXPECT_EQ(queue.Size(), 0u);
     }},
    {"RemoveOfAnAbsentPointer",
     [] {
       KelOrdenManager queue;
       TestOrder queued;
       TestOrder absent;
       queue.Push(&queued);
       // Removing a pointer that was not pushed must be a no-op: the size stays 1 and the queued
       // order keeps its place at the front.
       queue.Remove(&absent);
       EXPECT_EQ(queue.Size(), 1u);
       EXPECT_EQ(queue.First(), &queued);
     }},
    {"RemoveOfADoubledPointerTakesTheFrontOne",
     [] {
       KelOrdenManager queue;
       TestOrder doubled;
       TestOrder middle;
       queue.Push(&doubled);
       queue.Push(&middle);
       queue.Push(&doubled);
       // The queue accepts the same pointer twice. From doubled, middle, doubled one Remove erases
       // just the front entry, which leaves middle, doubled; removing middle then brings the
       // second entry to the front.
       queue.Remove(&doubled);
       ASSERT_EQ(queue.Size(), 2u);
       EXPECT_EQ(queue.First(), &middle);
       queue.Remove(&middle);
       EXPECT_EQ(queue.First(), &doubled);
     }},
    {"AQueueDestroyedWithOrdersLeavesThemAlone",
     [] {
       TestOrder order;  // on the stack: deleting it would crash
       {
         KelOrdenManager queue;
         queue.Push(&order);
       }
       // Running the order after the queue is gone shows that the queue only borrows its pointers.
       order.Run();
       EXPECT_TRUE(order.WaitDone());
     }},
    {"NotifyBeforeWaitIsNotLostAndReleasesOneWait",
     [] {
       TestOrder order;
       // Done is a remembered state and not a passing signal, so a notification that comes before
       // the wait still counts. The first wait consumes it, and the second one, given a stopped
       // token, returns false instead of blocking.
       order.NotifyDone();
       EXPECT_TRUE(order.WaitDone());
       EXPECT_FALSE(order.WaitDone(StoppedToken())) << "done was cleared by the first wait";
     }},
    {"NotifyOnDoneFalseNeverSetsDone",
     [] {
       // With notifyOnDone false, Run finishes without setting done. The stopped token keeps the
       // wait from blocking and turns the missing notification into a plain false.
       TestOrder order({}, false);
       order.Run();
       EXPECT_FALSE(order.WaitDone(StoppedToken()));
     }},
    {"NotifyOnDoneTrueSetsDoneAfterRun",
     [] {
       TestOrder order;
       order.Run();
       EXPECT_TRUE(order.WaitDone(StoppedToken()));
     }},
    {"CopyErrorToWithCodeZeroLeavesTheErrorUnset",
     [] {
       TestOrder order;
       // Code 0 means no error, even with a text set, so the answer's m_Error stays null and a
       // client sees a success.
       order.SetError(0, L"a text without a code");
       mkel__RetirarPagina_Response answer{};
       order.CopyErrorTo(answer);
       EXPECT_EQ(answer.m_Error, nullptr);
     }},
    {"CopyErrorToCarriesCodeAndTextShownOrNot",
     [] {
       TestOrder order;
       // The third argument marks the error as already shown to the user. The mark does not hold
       // the error back: code and text still reach the answer.
       order.SetError(38, L"No open document", true);
       EXPECT_TRUE(order.IsErrorShown());
       mkel__RetirarPagina_Response answer{};
       order.CopyErrorTo(answer);
       ASSERT_NE(answer.m_Error, nullptr);
       EXPECT_EQ(answer.m_Error->m_Codigo, 38);
       EXPECT_EQ(answer.m_Error->m_Descripcion, L"No open document");
     }},
    {"SetErrorCodeOnlyKeepsTheText",
     [] {
       TestOrder order;
       order.SetError(5, L"text");
       // The overload without a text changes the code alone: after (5, "text") and then 7, the
       // order holds 7 with "text".
       order.SetError(7);
       EXPECT_EQ(order.GetErrorCode(), 7);
       EXPECT_EQ(order.GetErrorText(), L"text");
     }},
    {"ResponseSetErrorReplacesAndLeavesWarningsInAContext",
     [] {
       struct soap* context = soap_new();
       auto* answer = soap_new_mkel__DepositarPagina_Response(context);
       answer->SetWarningsCount(1);
       answer->m_Warnings[0]->m_Codigo = 3;
       answer->SetError(1, L"first");
       // The second error takes the place of the first and must not touch the warning list, which
       // keeps its one entry with code 3.
       answer->SetError(2, L"second");
       ASSERT_NE(answer->m_Error, nullptr);
       EXPECT_EQ(answer->m_Error->m_Codigo, 2);
       EXPECT_EQ(answer->m_Error->m_Descripcion, L"second");
       ASSERT_EQ(answer->__sizeWarnings, 1);
       EXPECT_EQ(answer->m_Warnings[0]->m_Codigo, 3);
       EXPECT_EQ(answer->__sizeInformacion, 0);
       // The context has to be freed last, because the two calls before it release the objects and
       // data that it manages.
       soap_destroy(context);
       soap_end(context);
       soap_free(context);
     }},
    {"ResponseSetErrorOnTheHeapReplacesAndLeavesWarnings",
     [] {
       // With a null context gSOAP allocates the answer with plain new, so no context cleans it up
       // and the test has to delete it itself.
       auto* answer = soap_new_mkel__DepositarPagina_Response(nullptr);
       answer->SetWarningsCount(2);
       answer->SetError(1, L"first");
       answer->SetError(2, L"second");
       EXPECT_EQ(answer->m_Error->m_Codigo, 2);
       EXPECT_EQ(answer->__sizeWarnings, 2);
       delete answer;  // frees the one error left and the warnings
     }},
};

// The row name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Queue, OrderEdgeCases, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One kind of exception: `raise` throws it and `text` is what the order's error must say after the
// "Internal error: " prefix.
struct Throw {
  const char* name;
  std::function<void()> raise;
  const wchar_t* text;
};

class FailingOrder : public ::testing::TestWithParam<Throw>
{
 protected:
  FailingOrder()
  {
    // The log goes to a temporary folder, so the test reads back just what its own order logged.
    // home_ is already constructed when this body runs.
    VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
    VyLogger::GetInstance().SetName("orders");
  }

  TestTemporaryHome home_;
};

TEST_P(FailingOrder, ReleasesItsWaiterWithInternalError)
{
  TestOrder order(GetParam().raise);
  // Run must catch whatever the work throws. An exception that got out would end the idle pass and
  // leave the handler's thread waiting.
  order.Run();
  EXPECT_TRUE(order.WaitDone(StoppedToken())) << "the waiter is released";
  EXPECT_EQ(order.GetErrorCode(), 36);
  EXPECT_EQ(order.GetErrorText(), std::wstring(L"Internal error: ") + GetParam().text);
  const std::string logs = server_call_test::ReadLogs(home_.Path() / "logs");
  EXPECT_NE(logs.find("ERROR"), std::string::npos) << logs;
  // The error text is wide while the log is read as bytes, so it is converted before the search.
  EXPECT_NE(logs.find(Utf16ToUtf8(order.GetErrorText())), std::string::npos) << logs;
}

const Throw kThrows[] = {
    {"RuntimeError", [] { throw std::runtime_error("disk gone"); }, L"disk gone"},
    {"VyException", [] { throw VyException("server said no"); }, L"server said no"},
    {"BadCast", [] { throw std::bad_cast(); }, L"std::bad_cast"},
    {"AnythingElse", [] { throw 42; }, L"unknown exception"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, FailingOrder, ::testing::ValuesIn(kThrows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
