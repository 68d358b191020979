// Messages of the content server's service (nskel, "urn:kelstream"): the client's commands and the
// notifications the server sends on the model plug-in's reverse connection.
// Part of the service definition imported by KelStream.h; input of soapcpp2, not a C++ header.

class nskel__Command_Response;

/// Request of nskel:Command.
class nskel__Command_Request
{
 public:
  struct soap *soap;
  int m_nIDSesion;
  int m_nIDUsuario;
  /// Returns null: no class of the client derives from this one.
  virtual nskel__Command_Response *Execute();
};

/// One message of an nskel answer.
class nskel__Info
{
 public:
  int m_Codigo;
  xsd__string m_Descripcion;
  struct soap *soap;
};

/// Answer of nskel:Command. Without a context it owns its lists, error and update group and frees
/// them when destroyed; an answer of a context frees nothing.
class nskel__Command_Response
{
 public:
  nskel__Info *m_Error;
  int __sizeWarnings;
  nskel__Info **m_Warnings;
  int __sizeInformacion;
  nskel__Info **m_Informacion;
  vys__array *m_UpdateGroup;
  struct soap *soap;
  virtual ~nskel__Command_Response();
  /// Resize the list to n entries: keeps the first n, deletes the rest (removed from the context,
  /// else destroyed), adds new empty entries (in the context, else on the heap). The pointer array
  /// comes from and returns to the context, else the C heap.
  void SetWarningsCount(int n);
  void SetInformacionCount(int n);
};

/// Client update files; also the answer element of nskel:DownloadZelUpdate.
class nskel__DownloadUpdateRes
{
 public:
  vys__attachedDataFile *mApplication;
  vys__attachedDataFile *mPlugins;
  vys__attachedDataFile *mHelpExtension;
  int mInDesignVersion;
};

/// Answer element of ExecCommand and of GetCommandResponse.
struct nskel__ExecCommandResponse
{
  vys__CResponseData *data;
};

struct nskel__SendCommandResponse
{
  vys__CResponseData *data;
};

struct nskel__BeginCommandResponse
{
  vys__CResponseData *data;
  int commandToken;
};

struct nskel__GetCommandStatusResponse
{
  vys__CResponseData *data;
};

/// Answer element of nskel:Command. Its one part is read whatever its element name and written as
/// "response".
struct nskel__Response
{
  nskel__Command_Response *_response;
};

struct nskel__ControlResponse
{
  int res;
};

struct nskel__clientConnectResponse
{
  int sessionId;
};

/// Empty answers: a caller passing a null pointer sends the request and reads no answer.
struct nskel__messageReadyResponse
{
};

struct nskel__messageCheckinResponse
{
};

struct nskel__notifyPublicityResponse
{
};

struct nskel__notifyKillUserResponse
{
};

struct nskel__testConnectionResponse
{
  int value;
};

int nskel__ExecCommand(vys__CRequest *command, struct nskel__ExecCommandResponse &result);
int nskel__SendCommand(vys__CRequest *command, struct nskel__SendCommandResponse &result);
int nskel__BeginCommand(vys__CRequest *command, struct nskel__BeginCommandResponse &result);
int nskel__GetCommandStatus(vys__CStatusRequest *commandInfo, struct nskel__GetCommandStatusResponse &result);
int nskel__GetCommandResponse(vys__CResponseRequest *command, struct nskel__ExecCommandResponse &result);
int nskel__Command(nskel__Command_Request *_command, struct nskel__Response &result);
int nskel__Control(int cmd, int value, struct nskel__ControlResponse &result);
int nskel__DownloadZelUpdate(int typeApp, nskel__DownloadUpdateRes &result);
int nskel__clientConnect(int sessionId, struct nskel__clientConnectResponse &result);
int nskel__messageReady(struct nskel__messageReadyResponse *result);
int nskel__messageCheckin(int servDocId, struct nskel__messageCheckinResponse *result);
int nskel__notifyPublicity(int servInstPubID, bool resetNotify, struct nskel__notifyPublicityResponse *result);
int nskel__notifyKillUser(int userId, struct nskel__notifyKillUserResponse *result);
int nskel__testConnection(struct nskel__testConnectionResponse &result);
