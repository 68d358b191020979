#pragma once
// Test orders and tokens shared by the orders' tests.

#include <functional>
#include <stop_token>
#include <string>
#include <utility>

#include "ui/shell/orders/KelOrden.h"

namespace orders_test {

/// An order whose work the test supplies.
class TestOrder final : public KelOrden
{
 public:
  explicit TestOrder(std::function<void()> work = {}, bool notifyOnDone = true)
      : KelOrden(kRetirarPagina, notifyOnDone), work_(std::move(work))
  {
  }
  void Ejecutar() override
  {
    if (work_)
      work_();
  }

 private:
  std::function<void()> work_;
};

/// An order that ends with the error it was given.
class ErrorOrder final : public KelOrden
{
 public:
  ErrorOrder(int code, std::wstring text) : KelOrden(kRetirarPagina, true), code_(code), text_(std::move(text)) {}
  void Ejecutar() override { SetError(code_, text_); }

 private:
  int code_;
  std::wstring text_;
};

/// A token that is already stopped: a wait with it returns at once unless done is set.
inline std::stop_token StoppedToken()
{
  std::stop_source source;
  source.request_stop();
  return source.get_token();
}

} // namespace orders_test
