// Messages of the editor application's service (zele, "urn:zeleditor"): messages only, no proxy or
// service is generated. Part of the service definition imported by KelStream.h.

struct zele__AreYouReady
{
};

struct zele__AreYouReadyResponse
{
  bool mReady;
  LONG64 mHwnd;
};

struct zele__EditorExecCommand
{
  vys__CRequest *command;
};

struct zele__EditorExecCommandResponse
{
  vys__CResponseData *data;
};
