#pragma once
// The engine's answer to one EngineExecCommand request, on the thread that serves the connection.

#include <memory>

class SoapCommandEng;
class vys__CRequest;
class vys__CResponseData;
struct soap;

/**
    Turns a received request into an engine command, hands it to the host's main thread through
    ZelEngineCommangManager and blocks until the engine idle task has run it and tidied up after
    it. A command's failure never fails the SOAP call: it is reported in the response's mError and
    mInfo, and both operations return 0 (SOAP_OK).

    Runs on any connection thread; several may wait at once, and their commands run one at a time
    on the main thread in queue order. A command that never completes blocks its thread without
    limit.
*/
class ZelEngineCommandHandler
{
public:
  /// The SOAP operation. The request's SOAP header, when the serving context holds one, sets
  /// SOAP_ENC_ZLIB on the context's output mode when it asks for a compressed response and clears
  /// it otherwise. A request of a code the engine does not run (or a null request) leaves `data`
  /// null: the answer carries no response data. The request is borrowed.
  static int EngineExecCommand(struct soap& serving, vys__CRequest* command, vys__CResponseData*& data);

  /// Sets `data` to the command's response, queues the command, waits for it, fills every missing
  /// mData item with an empty element and sets mRunStatus to 3 when the command ran; then destroys
  /// the command. A failure of the queueing or the wait gives the error reply and leaves mRunStatus
  /// 0. A response that belongs to no SOAP context dies with the command, and `data` is then null
  /// on return.
  static void Serve(std::unique_ptr<SoapCommandEng> command, vys__CResponseData*& data);
};
