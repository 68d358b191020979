// Shared value types (vys) and the value item classes of the XML Schema namespace (xsd).
// Part of the service definition imported by KelStream.h; input of soapcpp2, not a C++ header.

#include "common/VyFile.h"
extern class VyFile;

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
  virtual xsd__anyType *Clone(struct soap *context) const;
  virtual bool IsEmpty() const;
};

/// Binary record of an attached file (gSOAP's DIME convention). Without id and type the bytes are
/// written inline as base64; otherwise the data travel as a DIME attachment referenced by href.
/// A plain structure rather than a polymorphic class: only then does the generated reader of a
/// "file" element check its xsi:type (vys:Data, any base64Binary or base64, or none; else
/// SOAP_TYPE). Records read from the wire are context memory, not constructed objects.
/// A record without a context frees its options and type (C heap) when destroyed; the stream handle
/// and the id are never released here (the attached-file item owns the handle).
struct vys__Data
{
 public:
  unsigned char *__ptr; ///< the bytes, or the stream handle of the attachment callbacks
  int __size;
  char *id;
  char *type;
  char *options;
  struct soap *soap;
  vys__Data();
  ~vys__Data();
};

/// A file sent beside the message. The record `file` is made on first need (in the item's context,
/// else on the heap); its options carry one DIME option of type 0: "<name>:<size>" in UTF-8.
///
/// The item that stored a handle (SetHandle) owns that VyFile and deletes it with itself, whether or
/// not it belongs to a context; mOwnedFile is that owning pointer and is never serialised. The
/// record's stream pointer is only borrowed: the attachment callbacks of the call path open, read
/// and close the handle but never delete it, and the stale handle a received record points at is
/// never touched. A copy (Clone) gets a handle of its own on the same path and open mode, not open.
class vys__attachedDataFile : public xsd__anyType
{
 public:
  struct vys__Data *file;
  xsd__string mName;
  xsd__string mSrcFilePath;
  bool mDeleteOnClose;
  xsd__cstring mFileType;
  VyFile *mOwnedFile;
  vys__attachedDataFile();
  /// Deletes the owned handle; without a context also the record.
  virtual ~vys__attachedDataFile();
  /// Name, type, size and (when this item owns one) a fresh handle on the same path, mode and file
  /// type, whose file type becomes the copy's mFileType; mSrcFilePath and mDeleteOnClose keep their
  /// defaults (the copy's handle never deletes its file).
  virtual xsd__anyType *Clone(struct soap *context) const;
  /// Creates the record when there is none.
  void EnsureData();
  /// Replaces the record's type text with a copy of `type`.
  void SetType(const std::string &type);
  /// Stores `handle` as the record's stream handle and takes ownership of it (the old owned handle,
  /// if another, is deleted). Null clears the handle.
  void SetHandle(VyFile *handle);
  /// Stores the size in bytes, then UpdateOptions.
  void SetSize(int size);
  /// Sets mName (unless it is mName itself), then UpdateOptions.
  void SetName(const std::wstring &name);
  /// Rebuilds the record's DIME option: "%s:%d" (name in UTF-8, size) or ":%d" without a name, at
  /// most 4095 bytes of text.
  void UpdateOptions();
};

/// Ordered list of polymorphic items, each written as an element "item" with the xsi:type of its
/// class. A null slot writes nothing (the receiver sees every later item one position earlier):
/// FillEmpty before sending.
///
/// An array of a context keeps its slot buffer and its items in that context and its destructor
/// releases nothing; a heap array (no context) owns a C-heap slot buffer and its items. Readers answer
/// 0, false, empty or null for an index out of range, a null slot or an item of another kind, and
/// never change the array. Writers overwrite an item of their own kind in place and otherwise
/// replace the item by a new one made in the array's context (on the heap without one); writers
/// given an index out of range do nothing. Returned pointers are borrowed from the array.
class vys__array : public xsd__anyType
{
 public:
  int __sizeitem;
  xsd__anyType **item;

  vys__array();
  /// n slots in a heap buffer whose contents are not set (the caller sets every slot).
  vys__array(int n);
  virtual ~vys__array();
  /// Deep copy in `context`, or on the heap when `context` is null; null slots stay null.
  virtual xsd__anyType *Clone(struct soap *context) const;
  /// Address of slot i, unchecked.
  virtual xsd__anyType **GetItemSlot(int i) const;

  /// Moves the surviving items into a new buffer of n slots, deletes the cut items and nulls the
  /// new slots.
  void Resize(int n);
  /// Adds a slot holding `item` itself when it belongs to this array's (non-null) context, else a
  /// copy made in this array's context; the caller keeps an item that was copied.
  void Append(xsd__anyType *item);
  /// Puts a new vys__empty into every null slot.
  void FillEmpty();
  /// Removes a context item from its context, deletes a heap item; null is ignored.
  static void DeleteItem(xsd__anyType *item);

  int GetInt(int i) const;
  bool GetBool(int i) const;
  std::wstring GetString(int i) const;
  std::string GetCString(int i) const;
  std::string GetDate(int i) const;
  std::string GetDateTime(int i) const;
  double GetDouble(int i) const;
  /// The bytes of a base64 item and their count in `length`; null and 0 otherwise.
  unsigned char *GetBase64(int i, int &length) const;
  vys__attachedDataFile *GetAttachedFile(int i) const;
  /// mName of the attached file at i.
  std::wstring GetAttachedFileName(int i) const;
  vys__array *GetArray(int i) const;
  /// The item at i of any kind; null out of range or for a null slot.
  xsd__anyType *GetItem(int i) const;

  void SetInt(int i, int value);
  void SetBool(int i, bool value);
  void SetString(int i, const std::wstring &value);
  void SetCString(int i, const std::string &value);
  void SetDate(int i, const std::string &value);
  void SetDouble(int i, double value);
  void SetFloat(int i, float value);
  /// Copies `length` bytes into a new buffer of the item.
  void SetBase64(int i, const unsigned char *data, int length);
  /// Stores `array` itself when it belongs to this array's (non-null) context, else its copy in
  /// this array's context (the caller keeps its own array).
  void SetArray(int i, vys__array *array);
  /// Stores a heap copy of `value`; the caller keeps its own item.
  void SetItem(int i, const xsd__anyType *value);
  /// The nested array at i; anything else there is replaced by a new empty array. Null out of
  /// range.
  vys__array *GetOrCreateArray(int i);
  /// Appends an int to the nested array at i (GetOrCreateArray).
  void AppendInt(int i, int value);
  /// Stores a new attached-file item for `file` (ownership passes to the item, even when this
  /// throws). The item is named `name` or, when that is empty, after the file's path, reduced in
  /// both cases to what follows the last '/' or backslash. The size is the file's size on disk, 0
  /// when `file` is null or nothing exists at its path; other file-system failures raise
  /// std::filesystem::filesystem_error ("file_size"), as does a file too large for the record.
  void SetAttachedFile(int i, VyFile *file, const std::string &type, const std::wstring &name);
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
  /// A copy without context: the scalar fields, and heap copies of mParams, mExtraData and
  /// mClientVersion.
  vys__CRequest(const vys__CRequest &other);
  /// As the copy, into this request's context (a heap request first deletes its own arrays).
  vys__CRequest &operator=(const vys__CRequest &other);
  /// Without a context deletes mParams, mExtraData and mClientVersion.
  virtual ~vys__CRequest();
  /// Sets mClientVersion (made when null) from UTF-8; invalid sequences become U+FFFD.
  void SetClientVersion(const std::string &version);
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
  /// Every field 0, false or null.
  vys__CResponseData();
  /// A copy without context, as operator= into an empty answer.
  vys__CResponseData(const vys__CResponseData &other);
  /// Copies into this answer's context: mData, mUpdateGroup, mError, mWarnings and mInfo as copies
  /// (a heap answer first deletes its own), mCommandType, mCommandId, mRunStatus, mHasQueuedCommands
  /// and mTransactionId as values. mStatus is not copied.
  vys__CResponseData &operator=(const vys__CResponseData &other);
  /// Without a context deletes mData, mError, mWarnings, mInfo, mUpdateGroup and mStatus.
  virtual ~vys__CResponseData();
  bool HasError() const;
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
