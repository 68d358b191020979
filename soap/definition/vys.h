// Shared value types (vys) and the value item classes of the XML Schema namespace (xsd).
// Part of the service definition imported by KelStream.h; input of soapcpp2, not a C++ header.

/// Wide text, written as UTF-8.
typedef std::wstring xsd__string;
/// Narrow text whose bytes travel as ISO 8859-1 characters; "xsd:cstring" is the protocol's own
/// type name in the XML Schema namespace.
typedef std::string xsd__cstring;
typedef std::string xsd__dateTime "[-+]?\\d{4,}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[-+]\\d{2}:\\d{2})?";
typedef std::string xsd__date "[-+]?\\d{4,}-\\d{2}-\\d{2}(Z|[-+]\\d{2}:\\d{2})?";
typedef std::string xsd__time "\\d{2}:\\d{2}:\\d{2}(Z|[-+]\\d{2}:\\d{2})?";

/// Polymorphic base of every value item. Its class, and so its xsi:type, says what the item holds;
/// an item whose xsi:type names no known class is read as a plain xsd__anyType (content skipped).
/// The derived classes are declared in the order in which reading tests them.
class xsd__anyType
{
 public:
  struct soap *soap;
  /// A new item of the same class with a copy of the value: in `context` (owned by it), or on the
  /// heap when `context` is null (owned by the caller).
  virtual xsd__anyType *Clone(struct soap *context) const;
  /// The value as text; empty for items without a simple value.
  virtual std::wstring ToString() const;
  /// True only for vys__empty.
  virtual bool IsEmpty() const;
};

class xsd__anySimpleType : public xsd__anyType
{
};

class xsd__string_ : public xsd__anySimpleType
{
 public:
  xsd__string __item;
  xsd__string_();
  xsd__string_(const std::wstring &value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
  /// Sets the value from UTF-8; invalid sequences become U+FFFD.
  void SetUtf8(const std::string &text);
};

class xsd__cstring_ : public xsd__anySimpleType
{
 public:
  xsd__cstring __item;
  xsd__cstring_();
  xsd__cstring_(const std::string &value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

class xsd__double_ : public xsd__anySimpleType
{
 public:
  double __item;
  xsd__double_();
  xsd__double_(double value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

class xsd__float_ : public xsd__anySimpleType
{
 public:
  float __item;
  xsd__float_();
  xsd__float_(float value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

class xsd__int_ : public xsd__anySimpleType
{
 public:
  int __item;
  xsd__int_();
  xsd__int_(int value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

class xsd__boolean_ : public xsd__anySimpleType
{
 public:
  bool __item;
  xsd__boolean_();
  xsd__boolean_(bool value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

class xsd__dateTime_ : public xsd__anySimpleType
{
 public:
  xsd__dateTime __item;
  xsd__dateTime_();
  xsd__dateTime_(const std::string &value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

/// Bytes with their size. A value with a context keeps its buffer in context memory; one without
/// owns a C-heap buffer and frees it when destroyed. A C++ copy shares the buffer (the runtime copies
/// context values when it resolves references): copy a value without context through SetData.
class xsd__base64Binary
{
 public:
  unsigned char *__ptr;
  int __size;
  struct soap *soap;
  xsd__base64Binary();
  virtual ~xsd__base64Binary();
  /// A new buffer of n bytes (contents unset) from the context, else from the C heap; a value
  /// without context frees its old buffer first, a context buffer stays with the context.
  void Allocate(int n);
  /// Allocate(n), then copies the n bytes.
  void SetData(const unsigned char *data, int n);
};

/// Base64 item. A wrapper the program creates itself keeps its bytes on the C heap: the inner
/// value gets a context only when the wrapper is defaulted for reading.
class xsd__base64Binary_ : public xsd__anyType
{
 public:
  xsd__base64Binary __item;
  /// Copies the bytes into a new buffer of the copy.
  virtual xsd__anyType *Clone(struct soap *context) const;
  unsigned char *GetData() const;
  int GetSize() const;
  void SetData(const unsigned char *data, int n);
};

class xsd__date_ : public xsd__anySimpleType
{
 public:
  xsd__date __item;
  xsd__date_();
  xsd__date_(const std::string &value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

class xsd__time_ : public xsd__anySimpleType
{
 public:
  xsd__time __item;
  xsd__time_();
  xsd__time_(const std::string &value);
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual std::wstring ToString() const;
};

/// Placeholder of a slot without a value: keeps the positions of the later items of an array.
class vys__empty : public xsd__anyType
{
 public:
  virtual bool IsEmpty() const;
};

/// Binary record of an attached file (gSOAP's DIME convention). Without id and type the bytes are
/// written inline as base64; otherwise the data travel as a DIME attachment referenced by href.
/// A plain structure rather than a polymorphic class: only then does the generated reader of a
/// "file" element check its xsi:type (vys:Data, any base64Binary or base64, or none; else
/// SOAP_TYPE). Records read from the wire are context memory, not constructed objects.
struct vys__Data
{
 public:
  unsigned char *__ptr; ///< the bytes, or the stream handle of the attachment callbacks
  int __size;
  char *id;
  char *type;
  char *options;
  struct soap *soap;
};

/// A file sent beside the message.
class vys__attachedDataFile : public xsd__anyType
{
 public:
  struct vys__Data *file;
  xsd__string mName;
  xsd__string mSrcFilePath;
  bool mDeleteOnClose;
  xsd__cstring mFileType;
};

/// Ordered list of polymorphic items, each written as an element "item" with the xsi:type of its
/// class. A null slot writes nothing (the receiver sees every later item one position earlier).
class vys__array : public xsd__anyType
{
 public:
  int __sizeitem;
  xsd__anyType **item;
};

/// Generic command request.
class vys__CRequest
{
 public:
  struct soap *soap;
  int mIdSesion;
  int mIdUsuario;
  int mCommandType;
  int mTransaction;
  int mTransactionId;
  vys__array *mParams;
  vys__array *mExtraData;
  bool mSessionNeeded;
  bool mIsQueued;
  int mQueuedCommandId;
  bool mNonOwnedTransaction;
  xsd__string_ *mClientVersion;
  /// mSessionNeeded true, everything else 0, false or null.
  vys__CRequest();
};

/// Generic command answer.
class vys__CResponseData
{
 public:
  struct soap *soap;
  int mCommandType;
  int mCommandId;
  int mRunStatus;
  int mTransactionId;
  vys__array *mData;
  vys__array *mUpdateGroup;
  vys__array *mError;
  vys__array *mWarnings;
  vys__array *mInfo;
  vys__array *mStatus;
  bool mHasQueuedCommands;
};

/// Names an earlier command of the session by its command id.
class vys__CResponseRequest
{
 public:
  struct soap *soap;
  int mIdSesion;
  int mIdUsuario;
  int mCommandId;
};

/// Names a command started with nskel:BeginCommand by its token, with a time-out.
class vys__CStatusRequest
{
 public:
  struct soap *soap;
  int mIdSesion;
  int mIdUsuario;
  int mCommandToken;
  int mTimeout;
};
