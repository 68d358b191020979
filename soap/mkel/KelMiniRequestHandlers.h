#pragma once
// The handlers that carry out the local listener's requests, looked up by request class.

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <stop_token>

class mkel__Command_Request;
class mkel__Command_Response;

/**
    The process-wide table that connects each request class of mkel:Command to the code that carries
    it out. The `Execute` of every request class creates the matching answer in the request's own
    context and hands request and answer to `Run`, which calls the handler registered for the
    request's type (its `soap_type()`, SOAP_TYPE_mkel__..._Request) with the stop token of the
    serving thread. The handler fills the answer; it may block until the work is done, but must
    return once the token is stopped (the listener stops it before joining its threads).

    With no handler for the type, and when a handler throws, the answer carries one error of code
    36 with a short text. Register, Unregister and Run are thread-safe; a handler runs without the
    table's lock, so it may be replaced or removed while it runs (the running call keeps the one it
    started with). Not copyable.
*/
class KelMiniRequestHandlers {
 public:
  using Handler =
      std::function<void(mkel__Command_Request& request, mkel__Command_Response& answer, std::stop_token stop)>;

  /// Sets the stop token that `Run` hands to handlers on the calling thread while the scope lives;
  /// without one they get a token that is never stopped. Scopes nest.
  class StopTokenScope {
   public:
    explicit StopTokenScope(std::stop_token token);
    ~StopTokenScope();
    StopTokenScope(const StopTokenScope&) = delete;
    StopTokenScope& operator=(const StopTokenScope&) = delete;

   private:
    std::stop_token previous_;
  };

  static KelMiniRequestHandlers& GetInstance();

  KelMiniRequestHandlers(const KelMiniRequestHandlers&) = delete;
  KelMiniRequestHandlers& operator=(const KelMiniRequestHandlers&) = delete;

  /// Replaces the handler of the request type; an empty handler removes it.
  void Register(long requestType, Handler handler);
  void Unregister(long requestType);

  /// Fills `answer` for `request` and returns it; a null answer (the context is out of memory) is
  /// returned as it is, without running anything.
  mkel__Command_Response* Run(mkel__Command_Request& request, mkel__Command_Response* answer) const;

 private:
  KelMiniRequestHandlers() = default;

  mutable std::shared_mutex mutex_;
  std::map<long, std::shared_ptr<const Handler>> handlers_;
};
