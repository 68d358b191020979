#pragma once
// The engine side of a command the server sends to the engine: its work and its done signal.

#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore>
#include "common/VySourceLocation.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"

class SoapCommand;
class vys__CRequest;

/**
    Second base of every engine command; the first base is the server command class of the same
    code, which reads the received request and writes the response. `Create` picks the class from
    the request's command code.

    Construction stores the command part and gives it its response: made in the request's SOAP
    context when the request has one (the context sends and frees it), otherwise on the heap and
    owned by the command. Either way the response's mCommandType is the command's code. The request
    is borrowed and never freed; destroying the command never frees a context's response.

    Two document fetchers: the first gets the documents the command works on and puts back, the
    second the documents it only reads (templates, the source of a paste), closed after the
    command. The tidy-up after `Execute` undoes the first one's fetches (engine mode), closes the
    second one's documents and runs `Cleanup`.

    Threads: the connection thread builds the command, queues it and blocks in `WaitDone`; the
    host's main thread runs `Execute` and the tidy-up, writes the response and calls `Done`. What
    the main thread wrote before `Done` is visible to the waiter after `WaitDone` returns. Deleting
    through a SoapCommandEng pointer destroys the whole command. Not copyable.
*/
class SoapCommandEng
{
public:
  virtual ~SoapCommandEng();

  SoapCommandEng(const SoapCommandEng&) = delete;
  SoapCommandEng& operator=(const SoapCommandEng&) = delete;

  /// The engine command for the request's command code (101, 202, 208, 236, 272, 282, 285, 293),
  /// built on the borrowed request; null for any other code and for a null request.
  static std::unique_ptr<SoapCommandEng> Create(vys__CRequest* request);

  /// The command's work, on the host's main thread. Failures are thrown; the caller turns them
  /// into the response's error reply.
  virtual void Execute() = 0;
  /// Releases what the work left behind: both fetchers forget their documents (closing none)
  /// and delete the temporary files they listed. Called after `Execute` whatever it did.
  virtual void Cleanup();

  /// Closes every document of the second fetcher, removing its folder.
  void CloseFetchedDocuments();
  /// Gives back to the server every document the first fetcher still holds and closes it.
  void UndoFetchedDocuments();
  /// UndoFetchedDocuments on a command's failure path, inside its catch handler or before its
  /// throw: never throws, so the command's own error is what the server gets; a give-back that
  /// fails is logged.
  void GiveBackFetchedDocuments() noexcept;

  /// The server-command part of the same object; its response is never null.
  SoapCommand& GetCommand() const { return *command_; }
  /// Releases the waiter; once per command.
  void Done() { done_.release(); }
  /// Blocks without limit until `Done`.
  void WaitDone() { done_.acquire(); }

  /// Marks the command as answered without running (the queue was closed). Set before `Done`.
  void SetNotRun() { notRun_ = true; }
  /// Read after `WaitDone`.
  bool WasNotRun() const { return notRun_; }

  /// The position the queue gave the command when it was pushed (1 for the first push of the
  /// process); 0 until pushed. Any thread may read it.
  std::uint64_t GetQueueNumber() const { return queueNumber_.load(std::memory_order_relaxed); }
  void SetQueueNumber(std::uint64_t number) { queueNumber_.store(number, std::memory_order_relaxed); }

protected:
  /// `command` is the server-command part of the object being built, constructed before this
  /// base.
  explicit SoapCommandEng(SoapCommand& command);

  /// Gives `fetcher` the request's transaction: its id and whether it is not the command's own.
  void JoinRequestTransaction(ZelDocFromServer& fetcher) const;

  /// The documents the command gets from the server, works on and puts back.
  ZelDocFromServer fetch1_;
  /// The documents fetched as a source; closed after the command.
  ZelDocFromServer fetch2_;

private:
  SoapCommand* command_;
  std::binary_semaphore done_{0};
  bool notRun_ = false;
  std::atomic<std::uint64_t> queueNumber_{0};
};
