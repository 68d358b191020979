/*
 * Serves the requests of one connection and plays back the answers a test has prepared. While the
 * runtime parses a request, static callbacks gather its attachments and some HTTP headers in the
 * object. The operation methods then turn the request into a record, ask the server for an answer
 * and pass both to Respond, which journals the record and sets up how the answer is sent. The
 * runtime writes that answer after the operation returns, so dispatch clears the per-request state
 * last. Parameters must be recorded before the attachments are moved out, because file items find
 * their bytes there.
 */
#include "testing/detail/SimService.h"

#include <algorithm>

#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <utility>

#include "session/ZelDimeOption.h"
#include "testing/SimulatedServer.h"

namespace {

SimService& Service(struct soap* context)
{
    // The runtime hands callbacks a bare context; the cast holds because the callbacks are
    // installed by this class alone, on its own objects.
    return *static_cast<SimService*>(context);
}

template <class T, class V>
T* NewValueItem(struct soap* context, T* (*create)(struct soap*, int), V value)
{
    // A count of -1 asks gSOAP for a single object rather than an array; the context owns it and
    // frees it with its other objects.
    T* item = create(context, -1);
    item->__item = std::move(value);
    return item;
}

// A DIME option of type 0 holding `text` as it is (zero bytes included, which the runtime's own
// encoder would cut): type and length big-endian, the text, a terminating zero.
char* NewDimeOption(struct soap* context, const std::string& text)
{
    // The length field has two bytes, so text beyond 65535 bytes is cut there. A text of 300 bytes
    // gives the length bytes 1 and 44 (256 + 44).
    const std::size_t length = text.size() < 0xFFFF ? text.size() : 0xFFFF;
    auto* option = static_cast<char*>(soap_malloc(context, length + 5));
    option[0] = 0;
    option[1] = 0;
    option[2] = static_cast<char>((length >> 8) & 0xFF);
    option[3] = static_cast<char>(length & 0xFF);
    std::memcpy(option + 4, text.data(), length);
    option[4 + length] = '\0';
    return option;
}

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

SimService::SimService(SimulatedServer& server)
    : KelSSvrService(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK), server_(server)
{
    fdimewriteopen = &DimeWriteOpen;
    fdimewrite = &DimeWrite;
    fdimewriteclose = &DimeWriteClose;
    // Kept before it is replaced, because ParseHeader passes each header on to it.
    plainParseHeader_ = fparsehdr;
    fparsehdr = &ParseHeader;
    // The send callback is only remembered here: Respond swaps it for a single answer, and
    // ResetRequestState puts this one back.
    plainSend_ = fsend;
    fclosesocket = &CloseSocket;
    // Writing to a connection the client has closed then fails with an error instead of raising
    // SIGPIPE, which would end the whole test process.
    socket_flags = MSG_NOSIGNAL;
    // A stuck client must not hold a connection thread for ever; Stop also shuts sockets down.
    recv_timeout = 60;
    // gSOAP takes positive timeouts as seconds, so a stalled read or write gives up after a
    // minute.
    send_timeout = 60;
}

// Copies the configuration and the saved callbacks, not the request state: attachments, caught
// headers, `handOver` and `connectionNumber` start from their defaults in the new object.
SimService::SimService(const SimService& other)
    : KelSSvrService(other),
      tls(other.tls),
      server_(other.server_),
      plainSend_(other.plainSend_),
      plainParseHeader_(other.plainParseHeader_)
{
}

SimService::~SimService() = default;

// Keeps the copy a SimService, with the overrides and callbacks that rely on that type. It is made
// with new, so the caller must delete it.
KelSSvrService* SimService::copy()
{
    return new SimService(*this);
}

int SimService::dispatch()
{
    const int result = KelSSvrService::dispatch();
    // Must follow the base call: the answer's arrays, its output modes and its send callback are
    // in use until the runtime has written it.
    ResetRequestState();
    // The answer went out with keep-alive; ending the serve loop here leaves the connection open.
    if (result == SOAP_OK && handOver)
        keep_alive = 0;
    return result;
}

// Leaves `handOver` alone, since dispatch tests it right after this call.
void SimService::ResetRequestState()
{
    incoming_.clear();
    arrays_.clear();
    contentEncoding_.clear();
    transferEncoding_.clear();
    contentType_.clear();
    cutRemaining_.reset();
    trickle_ = std::chrono::milliseconds(0);
    fastBytesLeft_ = 0;
    // CuttingSend reads `cutRemaining_` without checking that it holds a value, so it must not
    // stay installed once that has been emptied.
    fsend = plainSend_;
    // On a kept connection these modes would otherwise carry over, and the next answer would go
    // out compressed or as a tree without having asked for it.
    soap_clr_omode(this, SOAP_ENC_ZLIB | SOAP_XML_TREE);
}

// Searches nested arrays too, so an array within an array that holds a file counts; an empty list
// gives false.
bool SimService::HasFile(const std::vector<SimValue>& values)
{
    return std::any_of(values.begin(), values.end(), [](const SimValue& value) {
        return value.kind == SimValue::Kind::File || (value.kind == SimValue::Kind::Array && HasFile(value.items));
    });
}

void* SimService::DimeWriteOpen(struct soap* context, const char* id, const char* type, const char* options)
{
    SimService& service = Service(context);
    // A deque keeps its elements in place when it grows at the end, so the address returned as the
    // handle stays valid while further attachments arrive. RecordItem later recognises the
    // attachment by that same address.
    SimAttachment& attachment = service.incoming_.emplace_back();
    attachment.id = Text(id);
    attachment.type = Text(type);
    if (options != nullptr) {
        if (const std::optional<ZelDimeOption> option = ZelDimeOption::Parse(options)) {
            attachment.optionType = option->type;
            attachment.option = option->text;
        }
    }
    return &attachment;
}

int SimService::DimeWrite(struct soap*, void* handle, const char* buffer, std::size_t length)
{
    static_cast<SimAttachment*>(handle)->bytes.append(buffer, length);
    return SOAP_OK;
}

void SimService::DimeWriteClose(struct soap* context, void* handle)
{
    // An attachment broken off by an error keeps the bytes received so far but is marked
    // incomplete.
    if (handle != nullptr)
        static_cast<SimAttachment*>(handle)->complete = context->error == SOAP_OK;
}

int SimService::ParseHeader(struct soap* context, const char* key, const char* value)
{
    SimService& service = Service(context);
    // HTTP header names ignore case, hence strcasecmp. If a header is repeated, the last value is
    // kept.
    if (::strcasecmp(key, "Content-Encoding") == 0)
        service.contentEncoding_ = Text(value);
    else if (::strcasecmp(key, "Transfer-Encoding") == 0)
        service.transferEncoding_ = Text(value);
    else if (::strcasecmp(key, "Content-Type") == 0)
        service.contentType_ = Text(value);
    // The runtime's parser must still see every header, including those caught above, since it
    // takes the message's length and encoding from them.
    return service.plainParseHeader_(context, key, value);
}

int SimService::CloseSocket(struct soap* context, SOAP_SOCKET socket)
{
    // Comes before the close: once closed, the same descriptor number may be given to a new
    // connection, and the server would then forget the wrong one.
    Service(context).server_.ForgetSocket(socket);
    return ::close(socket) == 0 ? SOAP_OK : SOAP_EOF;
}

// Lets the first `cutRemaining_` bytes through, counted over all sends of the answer, then breaks
// the connection. With 10 bytes allowed and blocks of 6 and 8, the first goes whole and leaves 4;
// of the second 4 bytes go out, then the socket is shut down and the send fails.
int SimService::CuttingSend(struct soap* context, const char* data, std::size_t length)
{
    SimService& service = Service(context);
    std::size_t& remaining = *service.cutRemaining_;
    const std::size_t part = length < remaining ? length : remaining;
    if (part > 0 && service.plainSend_(context, data, part) != SOAP_OK)
        return context->error;
    remaining -= part;
    // A block that ends exactly at the limit still succeeds; the cut comes with the next block
    // that has bytes. An answer shorter than the limit goes out whole.
    if (part == length)
        return SOAP_OK;
    ::shutdown(context->socket, SHUT_RDWR);
    return context->error = SOAP_EOF;
}

int SimService::TricklingSend(struct soap* context, const char* data, std::size_t length)
{
    SimService& service = Service(context);
    // The fast part goes in one send and the rest byte by byte: with 100 fast bytes left, a block
    // of 120 is sent as 100 bytes and then 20 single ones.
    const std::size_t fast = std::min(length, service.fastBytesLeft_);
    if (fast > 0 && service.plainSend_(context, data, fast) != SOAP_OK)
        return context->error;
    service.fastBytesLeft_ -= fast;
    for (std::size_t i = fast; i < length; ++i) {
        // Checked before each byte, so stopping the server does not have to wait for a long answer
        // to trickle out.
        if (service.server_.stopping_ || service.plainSend_(context, data + i, 1) != SOAP_OK)
            return context->error = SOAP_EOF;
        service.server_.SleepFor(service.trickle_);
    }
    return SOAP_OK;
}

SimRequest SimService::NewRecord(const char* operation)
{
    SimRequest record;
    // The runtime calls an operation once it has parsed the request, so this is the time the
    // request was read, not the time its first byte came.
    record.start = std::chrono::system_clock::now();
    record.operation = operation;
    record.connection = connectionNumber;
    record.tls = tls;
    // The SOAP header is optional; without one the record's header fields keep their defaults.
    if (header != nullptr) {
        record.hasHeader = true;
        record.headerSessionId = header->h__sessionid;
        record.headerCompressedResponse = header->h__compresedResponse;
        record.headerUserId = header->h__userId;
    }
    record.soapVersion = version;
    record.contentEncoding = contentEncoding_;
    record.transferEncoding = transferEncoding_;
    record.contentType = contentType_;
    if (action != nullptr)
        record.soapAction = action;
    return record;
}

void SimService::TakeAttachments(SimRequest& record)
{
    record.attachments.assign(std::make_move_iterator(incoming_.begin()), std::make_move_iterator(incoming_.end()));
    // Moving leaves emptied entries behind, so they are dropped. From here on FindAttachment finds
    // nothing for this request.
    incoming_.clear();
}

template <class Fill>
int SimService::Respond(SimRequest& record, const SimAnswer& answer, Fill fill)
{
    if (answer.hold)
        answer.hold();
    // The hold and the delay apply to raw, fault and normal answers alike, and both pass before
    // the end time is taken and the record is journalled. A test that sees the record knows the
    // wait is over.
    server_.SleepFor(answer.delay);
    record.end = std::chrono::system_clock::now();
    // The journal takes the record over (its attachments may hold megabytes): `fill` must not read it.
    server_.journal_.Add(std::move(record));
    // Raw bytes win over a fault, and a fault over normal data; both return before the send
    // callback or an output mode is changed.
    if (answer.raw)
        return SendRawAndClose(*answer.raw);
    if (answer.fault) {
        const SimFault& fault = *answer.fault;
        // Null tells the runtime that there is no subcode or detail, where an empty string would
        // count as a given one.
        const char* subcode = fault.subcode.empty() ? nullptr : fault.subcode.c_str();
        const char* detail = fault.detail.empty() ? nullptr : fault.detail.c_str();
        return fault.side == SimFault::Side::Sender ? soap_senderfault(subcode, fault.reason.c_str(), detail)
                                                     : soap_receiverfault(subcode, fault.reason.c_str(), detail);
    }
    if (answer.cutAfterBytes) {
        // The limit counts what reaches the send callback, so the HTTP header lines use it up as
        // well as the body.
        cutRemaining_ = *answer.cutAfterBytes;
        fsend = &CuttingSend;
    }
    // Comes after the cut-off and replaces its send callback, so an answer that asks for both is
    // trickled and not cut.
    if (answer.trickle.count() > 0) {
        trickle_ = answer.trickle;
        fastBytesLeft_ = answer.trickleAfterBytes;
        fsend = &TricklingSend;
    }
    if (answer.compressed)
        soap_set_omode(this, SOAP_ENC_ZLIB);
    // An answer without files holds no item twice: written as a tree, the runtime skips its search
    // for shared items, which grows with the square of the item count (a query of 30,000 rows).
    if (!answer.data || !HasFile(*answer.data))
        soap_set_omode(this, SOAP_XML_TREE);
    // Set before `fill` runs, because clientConnect's `fill` puts its own hand-over in place of
    // this one.
    handOver = answer.keepConnection;
    // Builds the result in memory; the runtime sends it after the operation returns, with the
    // modes and send callback chosen above.
    fill();
    return SOAP_OK;
}

int SimService::SendRawAndClose(const std::string& bytes)
{
    // The bytes go out as given, with no HTTP or SOAP framing added. Empty bytes mean that the
    // connection closes without an answer.
    if (!bytes.empty())
        (void)plainSend_(this, bytes.data(), bytes.size());
    keep_alive = 0;
    soap_force_closesock(this);
    // SOAP_STOP tells the runtime that the operation has dealt with the answer itself, so it
    // writes neither a response nor a fault.
    return error = SOAP_STOP;
}

int SimService::ExecCommand(vys__CRequest* command, nskel__ExecCommandResponse& result)
{
    SimRequest record = NewRecord("ExecCommand");
    // Without a command the record still goes to AnswerFor and the journal, with just what
    // NewRecord could fill in.
    if (command != nullptr) {
        record.commandType = command->mCommandType;
        record.idSesion = command->mIdSesion;
        record.idUsuario = command->mIdUsuario;
        record.transaction = command->mTransaction;
        record.transactionId = command->mTransactionId;
        record.sessionNeeded = command->mSessionNeeded;
        record.isQueued = command->mIsQueued;
        record.queuedCommandId = command->mQueuedCommandId;
        record.nonOwnedTransaction = command->mNonOwnedTransaction;
        if (command->mClientVersion != nullptr)
            record.clientVersion = command->mClientVersion->__item;
        if (command->mParams != nullptr)
            record.params = RecordItem(command->mParams);
        if (command->mExtraData != nullptr)
            record.extraData = RecordItem(command->mExtraData);
    }
    // After the parameters, whose file items copied their attachments' bytes.
    TakeAttachments(record);
    const SimAnswer answer = server_.AnswerFor(record);
    // Copied because Respond moves the record into the journal before it calls the lambda.
    // Capturing by reference is enough, as the lambda runs before Respond returns.
    const int commandType = record.commandType;
    return Respond(record, answer, [&] { result.data = NewResponseData(commandType, answer); });
}

int SimService::testConnection(nskel__testConnectionResponse& result)
{
    SimRequest record = NewRecord("testConnection");
    TakeAttachments(record);
    // When the server has no answer prepared, a default one is used, which leads to the normal
    // result of 1.
    const SimAnswer answer = server_.TestConnectionAnswer().value_or(SimAnswer{});
    return Respond(record, answer, [&] { result.value = 1; });
}

int SimService::clientConnect(int sessionId, nskel__clientConnectResponse& result)
{
    SimRequest record = NewRecord("clientConnect");
    TakeAttachments(record);
    record.idSesion = sessionId;
    SimAnswer answer;
    if (!server_.AcceptClientConnect())
        answer = SimAnswer::Fault(SimFault::Side::Receiver, {}, "the server cannot open the channel now", {});
    return Respond(record, answer, [&] {
        result.sessionId = sessionId;
        // Set inside `fill`, so a refused connection, answered with a fault, is not handed over.
        // The session id is captured by value because the function runs after this method has
        // returned.
        handOver = [this, sessionId](struct soap&, int socket) { server_.RunReverseChannel(*this, socket, sessionId); };
    });
}

// Tells a handle made by DimeWriteOpen from a pointer to real data, by comparing addresses without
// reading what the pointer refers to.
const SimAttachment* SimService::FindAttachment(const void* handle) const
{
    for (const SimAttachment& attachment : incoming_) {
        if (&attachment == handle)
            return &attachment;
    }
    return nullptr;
}

// Turns a received item into a plain value by its run-time type, going down into arrays. The
// result holds its own copies of file and binary bytes. A null item or a type not listed becomes
// Unknown, so an array keeps its length and positions.
SimValue SimService::RecordItem(const xsd__anyType* item) const
{
    SimValue value;
    value.kind = SimValue::Kind::Unknown;
    if (item == nullptr)
        return value;
    switch (item->soap_type()) {
    case SOAP_TYPE_vys__empty:
        return SimValue::Empty();
    case SOAP_TYPE_xsd__string_:
        return SimValue::String(static_cast<const xsd__string_*>(item)->__item);
    case SOAP_TYPE_xsd__cstring_:
        return SimValue::CString(static_cast<const xsd__cstring_*>(item)->__item);
    case SOAP_TYPE_xsd__int_:
        return SimValue::Int(static_cast<const xsd__int_*>(item)->__item);
    case SOAP_TYPE_xsd__boolean_:
        return SimValue::Bool(static_cast<const xsd__boolean_*>(item)->__item);
    case SOAP_TYPE_xsd__double_:
        return SimValue::Double(static_cast<const xsd__double_*>(item)->__item);
    case SOAP_TYPE_xsd__float_:
        return SimValue::Float(static_cast<const xsd__float_*>(item)->__item);
    case SOAP_TYPE_xsd__dateTime_:
        return SimValue::DateTime(static_cast<const xsd__dateTime_*>(item)->__item);
    case SOAP_TYPE_xsd__date_:
        return SimValue::Date(static_cast<const xsd__date_*>(item)->__item);
    case SOAP_TYPE_xsd__time_:
        return SimValue::Time(static_cast<const xsd__time_*>(item)->__item);
    case SOAP_TYPE_xsd__base64Binary_: {
        const xsd__base64Binary& binary = static_cast<const xsd__base64Binary_*>(item)->__item;
        if (binary.__ptr == nullptr || binary.__size <= 0)
            return SimValue::Base64({});
        return SimValue::Base64(std::string(reinterpret_cast<const char*>(binary.__ptr), binary.__size));
    }
    case SOAP_TYPE_vys__attachedDataFile: {
        const auto* file = static_cast<const vys__attachedDataFile*>(item);
        value = SimValue::File({}, std::nullopt, {}, file->mName);
        value.narrow = file->mFileType;
        if (file->file == nullptr)
            return value;
        // For an attachment taken in by the callbacks, `__ptr` is the handle and points to a
        // SimAttachment, so it must be looked up before it is ever read as file bytes.
        if (const SimAttachment* attachment = FindAttachment(file->file->__ptr)) {
            value.attachmentType = attachment->type;
            value.option = attachment->option;
            value.bytes = attachment->bytes;
        } else if (file->file->__ptr != nullptr && file->file->__size > 0) {
            value.bytes.assign(reinterpret_cast<const char*>(file->file->__ptr), file->file->__size);
        }
        return value;
    }
    case SOAP_TYPE_vys__array: {
        const auto* array = static_cast<const vys__array*>(item);
        value = SimValue::Array({});
        for (int i = 0; i < array->__sizeitem; ++i)
            value.items.push_back(RecordItem(array->item[i]));
        return value;
    }
    default:
        return value;
    }
}

// The reverse of RecordItem: builds the runtime's item for a value. Items and file bytes belong to
// the context, while arrays belong to `arrays_`.
xsd__anyType* SimService::NewItem(const SimValue& value)
{
    switch (value.kind) {
    case SimValue::Kind::Unknown:
        return soap_new_xsd__anyType(this);
    case SimValue::Kind::Empty:
        return soap_new_vys__empty(this);
    case SimValue::Kind::String:
        return NewValueItem(this, soap_new_xsd__string_, value.text);
    case SimValue::Kind::CString:
        return NewValueItem(this, soap_new_xsd__cstring_, value.narrow);
    case SimValue::Kind::Int:
        return NewValueItem(this, soap_new_xsd__int_, static_cast<int>(value.number));
    case SimValue::Kind::Bool:
        return NewValueItem(this, soap_new_xsd__boolean_, value.number != 0);
    case SimValue::Kind::Double:
        return NewValueItem(this, soap_new_xsd__double_, value.real);
    case SimValue::Kind::Float:
        return NewValueItem(this, soap_new_xsd__float_, static_cast<float>(value.real));
    case SimValue::Kind::DateTime:
        return NewValueItem(this, soap_new_xsd__dateTime_, value.narrow);
    case SimValue::Kind::Date:
        return NewValueItem(this, soap_new_xsd__date_, value.narrow);
    case SimValue::Kind::Time:
        return NewValueItem(this, soap_new_xsd__time_, value.narrow);
    case SimValue::Kind::Base64: {
        // The wrapper's value has no context: its bytes live on the C heap and go with it.
        xsd__base64Binary_* item = soap_new_xsd__base64Binary_(this);
        item->SetData(reinterpret_cast<const unsigned char*>(value.bytes.data()), static_cast<int>(value.bytes.size()));
        return item;
    }
    case SimValue::Kind::File: {
        vys__attachedDataFile* item = soap_new_vys__attachedDataFile(this);
        item->mName = value.text;
        item->mFileType = value.narrow;
        vys__Data* data = soap_new_vys__Data(this);
        data->soap = this;
        data->__size = static_cast<int>(value.bytes.size());
        // The extra byte keeps the request above zero, so a file without bytes still gets a real
        // allocation.
        data->__ptr = static_cast<unsigned char*>(soap_malloc(this, value.bytes.size() + 1));
        std::memcpy(data->__ptr, value.bytes.data(), value.bytes.size());
        data->id = nullptr;
        data->type = soap_strdup(this, value.attachmentType.c_str());
        // Null when the value has no option; an option with empty text still gives a five-byte
        // block.
        data->options = value.option ? NewDimeOption(this, *value.option) : nullptr;
        item->file = data;
        return item;
    }
    case SimValue::Kind::Array:
        return NewArray(value.items);
    }
    return soap_new_xsd__anyType(this);
}

vys__array* SimService::NewArray(const std::vector<SimValue>& values)
{
    // Nested arrays are added to the same deque while this one is being filled; its elements do
    // not move, so `array` stays valid. In a vector, growth would leave it dangling.
    vys__array* array = &arrays_.emplace_back(this);
    array->__sizeitem = static_cast<int>(values.size());
    // The spare slot keeps the allocation above zero for an empty array. The memory comes
    // uninitialised, so the loop must fill every slot that `__sizeitem` counts.
    array->item = static_cast<xsd__anyType**>(soap_malloc(this, sizeof(xsd__anyType*) * (values.size() + 1)));
    for (std::size_t i = 0; i < values.size(); ++i)
        array->item[i] = NewItem(values[i]);
    return array;
}

vys__CResponseData* SimService::NewResponseData(int commandType, const SimAnswer& answer)
{
    vys__CResponseData* data = soap_new_vys__CResponseData(this);
    data->mCommandType = commandType;
    if (answer.data)
        data->mData = NewArray(*answer.data);
    // An error travels as an array of two items, the code first and then the text.
    if (answer.error)
        data->mError = NewArray({SimValue::Int(answer.error->first), SimValue::String(answer.error->second)});
    // Ready-made items win over the code and text pairs, which are then ignored.
    if (answer.infoItems) {
        data->mInfo = NewArray(*answer.infoItems);
    } else if (!answer.info.empty()) {
        std::vector<SimValue> pairs;
        // The pairs are flattened into one list: {5, "a"} and {7, "b"} become the four items 5,
        // "a", 7, "b".
        for (const auto& [code, text] : answer.info) {
            pairs.push_back(SimValue::Int(code));
            pairs.push_back(SimValue::String(text));
        }
        data->mInfo = NewArray(pairs);
    }
    if (answer.updateGroup)
        data->mUpdateGroup = NewArray(*answer.updateGroup);
    return data;
}
