// Messages of the engine service (ide, "urn:kelstream-engine"), through which the server drives a
// model plug-in running as an engine. Part of the service definition imported by KelStream.h.

struct ide__EngineExecCommandResponse
{
  vys__CResponseData *data;
};

/// Runs one generic command on the engine.
int ide__EngineExecCommand(vys__CRequest *command, struct ide__EngineExecCommandResponse &result);
