#pragma once
// One server command: its code, the request that carries it and the server's answer.

#include <memory>
#include <string>
#include <utility>

class SDArrayInfoEI;
class SDDefAuxData;
class SDInfoBinaries;
class SDInfoDoc;
class SOBase;
class SoapData;
class VyFile;
class vys__array;
class vys__CRequest;
class vys__CResponseData;

/**
    Base of the server command classes (SC plus verb and noun): the command's code, the generic
    request that carries it to the server and, once the server call has run it, the response.

    A command made without a request creates a heap request with the code in mCommandType, owns it
    and deletes it, with every array and item in it, when destroyed; a command class with parameters
    also gives that request an mParams array of its slot count, every slot null. A command made
    around a given request (one received from elsewhere) borrows it: it writes no code into it,
    creates no mParams and never deletes it; its slots are whatever that request holds, and setters
    of a slot the request does not have do nothing. A response that belongs to a SOAP context stays
    the context's and is valid only while the connection that received it lives (read it inside the
    scope of the server call); a heap response is deleted with the command.

    Readers never throw and change nothing: without a response, a missing array, an index out of
    range or an item of another kind they answer 0, false, empty text or null, and row readers
    answer false and leave the record untouched. A record filled by a row reader shares a row that
    belongs to a context (it must not outlive the command) and holds a heap copy of any other. One
    thread at a time. Not copyable.
*/
class SoapCommand
{
 public:
  /// The slot count of a command class without parameters: its request has no mParams.
  static constexpr int kNoParameters = -1;

  /// With a null request, creates and owns one whose mCommandType is the code and, for a slot count
  /// of 0 or more, gives it an mParams of that many null slots. A given request is only wrapped.
  SoapCommand(int commandType, vys__CRequest* request, int slotCount = kNoParameters);
  virtual ~SoapCommand();

  SoapCommand(const SoapCommand&) = delete;
  SoapCommand& operator=(const SoapCommand&) = delete;

  /// The display name of the command's code; empty for a code without a name.
  virtual std::wstring GetCommandName() const;
  int GetCommandType() const { return commandType_; }

  /// Never null.
  vys__CRequest* GetRequest() const { return request_; }
  /// Null until a call has succeeded.
  vys__CResponseData* GetResponse() const { return response_; }
  /// Attaches the server's answer and writes the command's code into it. An earlier heap response
  /// is deleted; one of a context is left to its context, which may be gone by then (a call's
  /// connection given back before the command is destroyed): it is never touched again.
  void SetResponse(vys__CResponseData* response);

  /// True when the response carries an error list.
  bool HasError() const;
  /// Code and text of the first entry of the error list.
  int GetErrorCode() const;
  std::wstring GetErrorText() const;
  /// Why the last call of the command got no answer (the transport's fault text: a cut transfer,
  /// a lost connection, a file that could not be written); empty after an answer.
  const std::wstring& GetCallFailure() const { return callFailure_; }
  void SetCallFailure(std::wstring text) { callFailure_ = std::move(text); }
  /// The information list holds (code, text) pairs; an incomplete last pair is not counted.
  int GetInfoCount() const;
  int GetInfoCode(int entry) const;
  std::wstring GetInfoText(int entry) const;
  /// The server objects the command created, deleted and modified; null without one.
  vys__array* GetUpdateGroup() const;

  /// Puts a vys__empty into every null slot of mParams and mExtraData, so that every later item
  /// keeps its position on the wire, and returns the request.
  vys__CRequest* CompleteRequest();
  /// Sizes the response's data array to `count` items, creating the array in the response's
  /// context when it is missing: items that fit are kept, the rest are freed, new items stay null
  /// until written. Throws VySoapException (36, "ZelDev: Response data is null.") without a
  /// response.
  void AllocateResMembers(int count);
  void SetTransaction1();
  void SetTransaction2(int transactionId);
  void SetTransaction3(int transactionId);
  /// The setter of the kind: 1 SetTransaction1, 2 and 3 their setters with the id; any other kind
  /// sets nothing.
  void SetTransactionOfKind(int kind, int transactionId);
  void SetNonOwnedTransaction(bool nonOwned);
  /// The server call stamps the logged-in user's id over it.
  void SetUserId(int userId);

  int GetResultInt0() const { return GetResultInt(0); }
  int GetResultInt1() const { return GetResultInt(1); }
  int GetResultCount0() const { return GetResultCount(0); }
  /// The number of items of the response data itself, for answers whose rows stand there directly.
  int GetFlatCount() const;
  int GetResponseRowCount() const { return GetFlatCount(); }
  /// The name under which the file attached in data slot 0 was saved; empty when there is none or
  /// it is not one plain name component (IsPlainFileName), which the caller treats as a failure.
  std::wstring GetDownloadedFileName() const;
  /// Row `index` of the list in data slot 0 as a new server object of the class its kind names;
  /// null when there is none. The object wraps the response's row.
  std::unique_ptr<SOBase> GetResultObject(int index) const;
  /// The document record in data slot 0.
  bool GetInfoDoc(SDInfoDoc& record) const;
  /// The editorial-item list record in data slot 1.
  bool GetArrayInfoEI(SDArrayInfoEI& record) const;
  /// Row `index` of the list in data slot 0.
  bool GetInfoBinaries(int index, SDInfoBinaries& record) const;
  /// Row `index` of the list in data slot 0.
  bool GetDefAuxData(int index, SDDefAuxData& record) const;

 protected:
  /// The request's parameter array; null when it has none.
  vys__array* GetParams() const;
  /// The response's data array; null without a response or data.
  vys__array* GetData() const;

  /// The slot accessors every command class is made of. Setters write parameter slot `slot`;
  /// writing a slot twice keeps the last value.
  void SetIntParam(int slot, int value);
  void SetBoolParam(int slot, bool value);
  void SetStringParam(int slot, const std::wstring& value);
  void SetCStringParam(int slot, const std::string& value);
  void SetDateParam(int slot, const std::string& value);
  void SetDoubleParam(int slot, double value);
  void SetFloatParam(int slot, float value);
  /// Copies the bytes.
  void SetBase64Param(int slot, const unsigned char* data, int length);
  /// The file travels as a DIME attachment of `type`; an empty display name means the file's own.
  /// The request owns the file from here on.
  void SetFileParam(int slot, std::unique_ptr<VyFile> file, const std::string& type,
                    const std::wstring& displayName);
  /// Completes the record's row, then stores a heap copy of it; nothing when the record has no row.
  void SetRecordParam(int slot, SoapData& record);
  /// Appends to the int list in the slot, creating the list on first use.
  void AddIntParam(int slot, int value);
  /// Completes the record's row, then appends a heap copy of it to the list in the slot, creating
  /// the list on first use; nothing when the record has no row.
  void AddRecordParam(int slot, SoapData& record);
  /// Appends a heap copy of a row the caller has completed; nothing for a null row.
  void AddRowParam(int slot, vys__array* row);

  /// Readers of the command's own parameters: what it sent, or a request received from elsewhere.
  int GetIntParam(int slot) const;
  /// The size of the list in the slot; 0 when the slot holds no list.
  int GetParamCount(int slot) const;
  /// Row `index` of the list in the slot assigned to the record.
  bool GetParamRow(int slot, int index, SoapData& record) const;

  /// Readers of data slot `slot` of the response.
  int GetResultInt(int slot) const;
  bool GetResultBool(int slot) const;
  std::wstring GetResultString(int slot) const;
  std::string GetResultCString(int slot) const;
  /// The bytes (borrowed from the response) and their length; null and 0 when absent.
  const unsigned char* GetResultBase64(int slot, int& length) const;
  /// The size of the list in the slot; 0 when the slot holds no list.
  int GetResultCount(int slot) const;
  /// The list in the slot, or null.
  vys__array* GetResultList(int slot) const;
  /// Item `index` of the int list in the slot; 0 when there is none.
  int GetResultListInt(int slot, int index) const;
  /// Row `index` of the list in the slot assigned to the record.
  bool GetResultRow(int slot, int index, SoapData& record) const;
  /// The one row held in the slot assigned to the record.
  bool GetResultRecord(int slot, SoapData& record) const;
  /// Item `index` of the response data itself, as a row assigned to the record.
  bool GetFlatRow(int index, SoapData& record) const;
  /// Row `index` of the list in the slot as a new server object; see GetResultObject.
  std::unique_ptr<SOBase> CreateResultObject(int slot, int index) const;

 private:
  int commandType_;
  std::unique_ptr<vys__CRequest> ownedRequest_;
  vys__CRequest* request_;
  vys__CResponseData* response_ = nullptr;
  std::wstring callFailure_;
  // Whether response_ is a heap response the command deletes; decided when it is attached.
  bool ownsResponse_ = false;
};
