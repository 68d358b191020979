// Messages of the UI plug-in's local listener (mkel, "urn:kelstream-mini").
// Part of the service definition imported by KelStream.h; input of soapcpp2, not a C++ header.
//
// Requests and answers of mkel:Command are polymorphic: the xsi:type of the request picks its class
// (tested in declaration order), and the answer is written with its own class's xsi:type. A request,
// answer or record without a context owns its lists and frees them (arrays and entries on the C heap
// and the heap) when destroyed; one that belongs to a context frees nothing.

class mkel__Command_Response;

/// Base of the requests of mkel:Command; a request whose xsi:type names no known class is read as
/// this class.
class mkel__Command_Request
{
 public:
  struct soap *soap;
  /// Runs the request and returns its answer, created in the request's own context so that the
  /// service writes it and frees it with the message. The base class returns null (no answer part);
  /// each derived request answers with its own answer class, filled by the handler registered for
  /// it (soap/mkel/KelMiniRequestHandlers.h).
  virtual mkel__Command_Response *Execute();
};

/// One message of an answer.
class mkel__Info
{
 public:
  int m_Codigo;
  xsd__string m_Descripcion;
};

/// Base of the answers of mkel:Command: the error when the request failed, then warnings and
/// information.
class mkel__Command_Response
{
 public:
  mkel__Info *m_Error;
  int __sizeWarnings;
  mkel__Info **m_Warnings;
  int __sizeInformacion;
  mkel__Info **m_Informacion;
  struct soap *soap;
  virtual ~mkel__Command_Response();
  /// Resize the list to n entries: keeps the first n, deletes the rest, adds new empty entries (in
  /// the answer's context, else on the heap).
  void SetWarningsCount(int n);
  void SetInformacionCount(int n);
  /// Makes (code, text) the answer's error, replacing an earlier one (created in the answer's
  /// context, else on the heap); warnings and information are left alone.
  void SetError(int code, const xsd__string& text);
};

/// One document of a book with its pages.
class mkel__InfoBookInDesign
{
 public:
  int m_DocumentId;
  int __sizePages;
  int *m_Pages;
  struct soap *soap;
  virtual ~mkel__InfoBookInDesign();
  /// Releases the page list (to the context, else the C heap) and sets its count to 0.
  void ReleasePages();
};

/// One page of an imported document.
class mkel__InfoImportDoc
{
 public:
  int m_NumPagDoc;
  int m_idPagina;
  int m_idDocument;
  int m_PosInsert;
  int m_nNumFolio;
  int m_nNumTintas;
  int m_nModulosH;
  int m_nModulosV;
  int m_nMedianilH;
  int m_nMedianilV;
  struct soap *soap;
};

/// One document version to show.
class mkel__InfoShowVersionDoc
{
 public:
  int m_IdDocumento;
  int m_VersionDocumento;
  bool m_LocalDocumento;
  xsd__string m_filename;
  struct soap *soap;
};

class mkel__RetirarPagina_Request : public mkel__Command_Request
{
 public:
  bool m_SoloLectura;
  bool m_CheckoutLayout;
  bool m_CheckoutContent;
  bool m_AllEis;
  int m_StageId;
  int __sizePaginas;
  int *m_Paginas;
  int __sizeEis;
  int *m_Eis;
  virtual ~mkel__RetirarPagina_Request();
  /// Releases the page list (to the context, else the C heap) and sets its count to 0.
  void ReleasePaginas();
  virtual mkel__Command_Response *Execute();
};

class mkel__CheckoutDocStyles_Request : public mkel__Command_Request
{
 public:
  bool m_SoloLectura;
  int __sizeDocuments;
  int *m_Documents;
  virtual ~mkel__CheckoutDocStyles_Request();
  /// Releases the document list (to the context, else the C heap) and sets its count to 0.
  void ReleaseDocuments();
  virtual mkel__Command_Response *Execute();
};

class mkel__DepositarPagina_Request : public mkel__Command_Request
{
 public:
  int m_IDPag;
  bool m_CheckoutLayout;
  bool m_CheckoutContent;
  bool m_Revision;
  int __sizePaginas;
  int *m_Paginas;
  /// "m-IDPag" -1 (no page), layout and content true. A request read from the wire starts from 0
  /// and false instead.
  mkel__DepositarPagina_Request();
  virtual ~mkel__DepositarPagina_Request();
  virtual mkel__Command_Response *Execute();
};

class mkel__AreYouReady_Request : public mkel__Command_Request
{
 public:
  virtual mkel__Command_Response *Execute();
};

class mkel__GetInfoCurDoc_Request : public mkel__Command_Request
{
 public:
  virtual mkel__Command_Response *Execute();
};

class mkel__ImportDocument_Request : public mkel__Command_Request
{
 public:
  xsd__string m_NombreDoc;
  int m_idInstPub;
  int mIdObjFunc;
  bool m_asTemplate;
  bool m_createZelEditorDocument;
  int __sizeInfoImportDoc;
  mkel__InfoImportDoc **m_InfoImportDoc;
  virtual ~mkel__ImportDocument_Request();
  /// Resize the list to n entries (see mkel__Command_Response::SetWarningsCount).
  void SetInfoImportDocCount(int n);
  virtual mkel__Command_Response *Execute();
};

class mkel__ShowDocumentVersion_Request : public mkel__Command_Request
{
 public:
  int __sizeInfoShowVersionDoc;
  mkel__InfoShowVersionDoc **m_InfoShowVersionDoc;
  virtual ~mkel__ShowDocumentVersion_Request();
  /// Resize the list to n entries (see mkel__Command_Response::SetWarningsCount).
  void SetInfoShowVersionDocCount(int n);
  virtual mkel__Command_Response *Execute();
};

class mkel__ClientCloseSession_Request : public mkel__Command_Request
{
 public:
  virtual mkel__Command_Response *Execute();
};

class mkel__BookInDesign_Request : public mkel__Command_Request
{
 public:
  xsd__string m_filename;
  int __sizeInfoBookInDesign;
  mkel__InfoBookInDesign **m_InfoBookInDesign;
  virtual ~mkel__BookInDesign_Request();
  virtual mkel__Command_Response *Execute();
};

/// "m-nSuccess" -1 unless the work sets it.
class mkel__RetirarPagina_Response : public mkel__Command_Response
{
 public:
  int m_nSuccess;
  LONG64 m_Hwnd;
  mkel__RetirarPagina_Response();
};

/// "m-nSuccess" -1 unless the work sets it.
class mkel__CheckoutDocStyles_Response : public mkel__Command_Response
{
 public:
  int m_nSuccess;
  int m_Hwnd;
  mkel__CheckoutDocStyles_Response();
};

/// "m-nSuccess" -1 unless the work sets it.
class mkel__DepositarPagina_Response : public mkel__Command_Response
{
 public:
  int m_nSuccess;
  int m_Hwnd;
  mkel__DepositarPagina_Response();
};

class mkel__AreYouReady_Response : public mkel__Command_Response
{
 public:
  bool m_bReady;
  LONG64 m_Hwnd;
};

class mkel__GetInfoCurDoc_Response : public mkel__Command_Response
{
 public:
  xsd__string m_NombreDoc;
  int m_NumPaginas;
};

class mkel__ImportDocument_Response : public mkel__Command_Response
{
};

class mkel__ShowDocumentVersion_Response : public mkel__Command_Response
{
};

/// Also the answer element of mkel:LoginInDesignUserID.
class mkel__LoginInDesignUserID_Response : public mkel__Command_Response
{
 public:
  int mUserID;
};

class mkel__ClientCloseSession_Response : public mkel__Command_Response
{
};

/// "m-nSuccess" -1 unless the work sets it.
class mkel__BookInDesign_Response : public mkel__Command_Response
{
 public:
  int m_nSuccess;
  LONG64 m_Hwnd;
  mkel__BookInDesign_Response();
};

/// Answer element of mkel:Command. Its one part is read whatever its element name and written as
/// "response".
struct mkel__Response
{
  mkel__Command_Response *_response;
};

/// Answer element of mkel:InicioCliente.
struct mkel__dummy
{
};

/// Runs the request's Execute and answers with what it returns.
int mkel__Command(mkel__Command_Request *_command, struct mkel__Response &result);
/// Empty acknowledgement.
int mkel__InicioCliente(struct mkel__dummy *result);
/// The logged-in user's id.
int mkel__LoginInDesignUserID(mkel__LoginInDesignUserID_Response &result);
