#pragma once
// The base of every order: one unit of document work that runs on the host's main thread.

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>

class mkel__Command_Response;
class SoapCommand;

/**
    An order is built either by a request handler of the local listener (on a connection thread),
    which queues it on `KelOrdenManager`, waits for it with `WaitDone`, copies its error into its
    answer and deletes it, or on the main thread by a menu action or client operation, which runs
    it directly.

    Whoever runs an order calls `Run`: `Ejecutar` inside a catch-all (an exception of any kind
    becomes error 36 "Internal error: " and its text, logged at ERROR), then, when notify-on-done
    was given, `NotifyDone` as the very last touch of the order (a waiter may delete it at once).
    Order classes override `Ejecutar` and never call `NotifyDone` themselves.

    The error code and text are written on the main thread and read by the waiter after `WaitDone`
    returns; the done signal orders the two. An error the user was already shown carries the shown
    mark: `CopyErrorTo` answers it all the same, callers that show errors skip it.
*/
class KelOrden
{
 public:
  /// Order kinds (the number of each order class; nothing chooses behaviour by it).
  static constexpr int kRetirarPagina = 1;
  static constexpr int kDepositarPagina = 2;
  static constexpr int kDeshacerRetirarPagina = 18;
  static constexpr int kCheckoutDocStyles = 23;
  static constexpr int kGetInfoDoc = 23;
  static constexpr int kImportDoc = 24;
  static constexpr int kShowVersionDoc = 27;
  static constexpr int kCheckinDocStyles = 28;
  static constexpr int kImportDocStyles = 29;
  static constexpr int kClientCloseSession = 30;
  static constexpr int kBookIndesign = 31;

  /// The error code of an order that failed inside (an exception) or could not run (shut-down).
  static constexpr int kOrderFailedCode = 36;

  KelOrden(int kind, bool notifyOnDone);
  virtual ~KelOrden();

  KelOrden(const KelOrden&) = delete;
  KelOrden& operator=(const KelOrden&) = delete;

  /// The order's work; the base does nothing. Called through `Run` only.
  virtual void Ejecutar();
  /// -1: no time limit.
  virtual int GetTimeout() const;
  /// Blocks until done is set, then clears it and returns true; a notification given before the
  /// call is not lost, and each releases one wait. Returns false, done untouched, once `stop` is
  /// stopped while done is still false. Never on the main thread for a queued order.
  virtual bool WaitDone(std::stop_token stop = {});

  /// Runs the order as described above. Never throws.
  void Run() noexcept;
  /// Sets done and wakes the waiter.
  void NotifyDone();

  int GetKind() const { return kind_; }
  bool IsNotifyOnDone() const { return notifyOnDone_; }
  bool IsDeleteAfterRun() const { return deleteAfterRun_; }
  void SetDeleteAfterRun(bool value) { deleteAfterRun_ = value; }

  bool HasError() const { return errorCode_ != 0; }
  int GetErrorCode() const { return errorCode_; }
  /// Sets the code only.
  void SetError(int code);
  void SetError(int code, const std::wstring& text, bool shown = false);
  std::wstring GetErrorText() const { return errorText_; }
  /// Whether the user was already shown the error.
  bool IsErrorShown() const { return errorShown_; }
  /// The command's first error when its answer carries an error list; otherwise (no answer, a
  /// failed transport) 36 with the communication-error text.
  void SetServerError(const SoapCommand& command, bool shown);

  /// When the error code is not 0: the answer's m-Error becomes (code, text). Nothing otherwise.
  void CopyErrorTo(mkel__Command_Response& answer) const;

 private:
  const bool notifyOnDone_;
  const int kind_;
  bool deleteAfterRun_ = false;
  int errorCode_ = 0;
  std::wstring errorText_;
  bool errorShown_ = false;

  std::mutex doneMutex_;
  std::condition_variable doneChanged_;
  bool done_ = false;
};
