/*
 * Converts the simulated server's values, answers, requests and reverse entries to JSON, and
 * builds values, answers and scripts from it. Loading runs from Load through FromJson to
 * ParseScript, which hands each answer to SimAnswerFromJson and so each slot to SimValueFromJson,
 * where arrays recurse. The readers throw at the first problem, and FromJson turns the library's
 * exceptions into std::runtime_error. The writers put text into UTF-8 and bytes into Base64, with
 * the kind names that the value reader looks up again.
 */
#include "testing/SimJson.h"

#include <openssl/evp.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "common/VyTextUtils.h"

using nlohmann::json;

namespace {

// Decodes padded Base64 in one call and then cuts off the bytes that stand for padding. Empty text
// gives empty bytes; text whose length isn't a multiple of four is refused.
std::string DecodeBase64(const std::string& text)
{
    // Four characters give three bytes, and three more are kept spare: "QQ==" gets a buffer of 4 /
    // 4 * 3 + 3 = 6.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0 || text.size() % 4 != 0)
        throw std::runtime_error("invalid Base64 text");
    // EVP_DecodeBlock counts padding as zero bytes, so "QQ==" returns length 3; with two padding
    // characters, 3 - 2 leaves the single byte "A". Without this step, decoded content would end
    // in stray zeros.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

// Takes the bytes from "text" as they stand, else from "base64". "text" wins when both are there,
// and with neither the content is empty rather than an error.
std::string BytesFromJson(const json& value)
{
    if (value.contains("text"))
        return value.at("text").get<std::string>();
    if (value.contains("base64"))
        return DecodeBase64(value.at("base64").get<std::string>());
    return {};
}

// Both keys are required: at() throws when one is missing, which FromJson reports as a malformed
// script.
std::pair<int, std::wstring> CodeAndText(const json& value)
{
    return {value.at("code").get<int>(), Utf8ToUtf16(value.at("text").get<std::string>())};
}

// Counts from the system clock's epoch, so the start and end of a request can be subtracted to get
// its duration.
long long Microseconds(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

} // namespace

// Writes the kind first and then the member of SimValue that this kind uses: wide text, narrow
// text, number, real, bytes or items. Unknown and Empty carry no content, so their kind is the
// whole object.
json SimValueToJson(const SimValue& value)
{
    json out;
    out["kind"] = SimValue::KindName(value.kind);
    switch (value.kind) {
    case SimValue::Kind::Unknown:
    case SimValue::Kind::Empty:
        break;
    case SimValue::Kind::String:
        out["value"] = Utf16ToUtf8(value.text);
        break;
    case SimValue::Kind::CString:
    case SimValue::Kind::DateTime:
    case SimValue::Kind::Date:
    case SimValue::Kind::Time:
        out["value"] = value.narrow;
        break;
    case SimValue::Kind::Int:
        out["value"] = value.number;
        break;
    case SimValue::Kind::Bool:
        // Written as a JSON bool, since the reader asks for a bool and the library refuses to
        // convert a number to one.
        out["value"] = value.number != 0;
        break;
    case SimValue::Kind::Double:
    case SimValue::Kind::Float:
        out["value"] = value.real;
        break;
    case SimValue::Kind::Base64:
        out["base64"] = Base64Encode(value.bytes.data(), value.bytes.size());
        break;
    case SimValue::Kind::File:
        out["name"] = Utf16ToUtf8(value.text);
        out["fileType"] = value.narrow;
        out["type"] = value.attachmentType;
        if (value.option)
            out["option"] = *value.option;
        // For people and tests reading the output; SimValueFromJson takes the length from the
        // decoded bytes and ignores this key.
        out["size"] = value.bytes.size();
        out["base64"] = Base64Encode(value.bytes.data(), value.bytes.size());
        break;
    case SimValue::Kind::Array: {
        json& items = out["items"] = json::array();
        for (const SimValue& item : value.items)
            items.push_back(SimValueToJson(item));
        break;
    }
    }
    return out;
}

// Reverses SimValueToJson. The kind decides which keys are required, and at() throws when one is
// missing; for a file, by contrast, the type, name, file type and content all fall back to empty.
SimValue SimValueFromJson(const json& value)
{
    if (!value.is_object() || !value.contains("kind"))
        throw std::runtime_error("a value needs an object with \"kind\": " + value.dump());
    const std::string name = value.at("kind").get<std::string>();
    const std::optional<SimValue::Kind> kind = SimValue::KindFromName(name);
    if (!kind)
        throw std::runtime_error("unknown value kind \"" + name + "\"");
    switch (*kind) {
    case SimValue::Kind::Unknown: {
        SimValue unknown;
        unknown.kind = SimValue::Kind::Unknown;
        return unknown;
    }
    case SimValue::Kind::Empty:
        return SimValue::Empty();
    case SimValue::Kind::String:
        return SimValue::String(Utf8ToUtf16(value.at("value").get<std::string>()));
    case SimValue::Kind::CString:
        return SimValue::CString(value.at("value").get<std::string>());
    case SimValue::Kind::DateTime:
        return SimValue::DateTime(value.at("value").get<std::string>());
    case SimValue::Kind::Date:
        return SimValue::Date(value.at("value").get<std::string>());
    case SimValue::Kind::Time:
        return SimValue::Time(value.at("value").get<std::string>());
    case SimValue::Kind::Int:
        return SimValue::Int(value.at("value").get<int>());
    case SimValue::Kind::Bool:
        return SimValue::Bool(value.at("value").get<bool>());
    case SimValue::Kind::Double:
        return SimValue::Double(value.at("value").get<double>());
    case SimValue::Kind::Float:
        return SimValue::Float(value.at("value").get<float>());
    case SimValue::Kind::Base64:
        return SimValue::Base64(BytesFromJson(value));
    case SimValue::Kind::File: {
        // Stays unset when the key is absent, which keeps a file without options apart from one
        // whose option is an empty string.
        std::optional<std::string> option;
        if (value.contains("option"))
            option = value.at("option").get<std::string>();
        SimValue file = SimValue::File(value.value("type", std::string()), option, BytesFromJson(value),
                                       Utf8ToUtf16(value.value("name", std::string())));
        // File() has no parameter for the file type, so it is set on the finished value.
        file.narrow = value.value("fileType", std::string());
        return file;
    }
    case SimValue::Kind::Array: {
        std::vector<SimValue> items;
        // One bad item at any depth throws out of the whole array, so no partly read array is
        // returned.
        for (const json& item : value.at("items"))
            items.push_back(SimValueFromJson(item));
        return SimValue::Array(std::move(items));
    }
    }
    // Each case above returns, so this is reached just for a kind that KindFromName knows and the
    // switch doesn't handle.
    throw std::runtime_error("unknown value kind \"" + name + "\"");
}

// Builds an answer from the keys that are present; an absent one leaves SimAnswer's own default or
// the fallback given here. Unknown keys are ignored, so a misspelled one has no effect and raises
// no error.
SimAnswer SimAnswerFromJson(const json& value)
{
    if (!value.is_object())
        throw std::runtime_error("an answer needs an object: " + value.dump());
    SimAnswer answer;
    if (value.contains("data")) {
        // Gathered in a local list first and then moved over, so "data": [] still assigns an empty
        // list, unlike leaving the key out.
        std::vector<SimValue> slots;
        for (const json& slot : value.at("data"))
            slots.push_back(SimValueFromJson(slot));
        answer.data = std::move(slots);
    }
    if (value.contains("error"))
        answer.error = CodeAndText(value.at("error"));
    if (value.contains("info")) {
        for (const json& pair : value.at("info"))
            answer.info.push_back(CodeAndText(pair));
    }
    if (value.contains("updateGroup")) {
        std::vector<SimValue> lists;
        for (const json& list : value.at("updateGroup"))
            lists.push_back(SimValueFromJson(list));
        answer.updateGroup = std::move(lists);
    }
    answer.compressed = value.value("compressed", false);
    answer.delay = std::chrono::milliseconds(value.value("delayMs", 0));
    if (value.contains("fault")) {
        const json& fault = value.at("fault");
        // A fault without a side counts as the receiver's. Other names are refused here, because
        // the conversion below would turn anything but "sender" into the receiver.
        const std::string side = fault.value("side", std::string("receiver"));
        if (side != "sender" && side != "receiver")
            throw std::runtime_error("a fault's side is \"sender\" or \"receiver\", not \"" + side + "\"");
        answer.fault = SimFault{side == "sender" ? SimFault::Side::Sender : SimFault::Side::Receiver,
                                fault.value("subcode", std::string()), fault.value("reason", std::string()),
                                fault.value("detail", std::string())};
    }
    // Only the raw part is taken from the ready-made answer, so the delay and other members read
    // above are kept.
    if (value.contains("httpStatus"))
        answer.raw = SimAnswer::HttpStatus(value.at("httpStatus").get<int>()).raw;
    // Comes after the status and sets the same member, so garbage wins when a script asks for
    // both. A value of false is the same as no key.
    if (value.value("garbage", false))
        answer.raw = SimAnswer::Garbage().raw;
    if (value.contains("cutAfterBytes"))
        answer.cutAfterBytes = value.at("cutAfterBytes").get<std::size_t>();
    return answer;
}

// Writes one request for the journal. Optional parts appear only when the request had them, so a
// missing key means "not sent", while an empty string or zero is a recorded value.
json SimRequestToJson(const SimRequest& request)
{
    json out;
    out["operation"] = request.operation;
    out["connection"] = request.connection;
    out["tls"] = request.tls;
    out["commandType"] = request.commandType;
    out["mIdSesion"] = request.idSesion;
    out["mIdUsuario"] = request.idUsuario;
    out["mTransaction"] = request.transaction;
    out["mTransactionId"] = request.transactionId;
    out["mSessionNeeded"] = request.sessionNeeded;
    out["mIsQueued"] = request.isQueued;
    out["mQueuedCommandId"] = request.queuedCommandId;
    out["mNonOwnedTransaction"] = request.nonOwnedTransaction;
    if (request.clientVersion)
        out["mClientVersion"] = Utf16ToUtf8(*request.clientVersion);
    if (request.params)
        out["mParams"] = SimValueToJson(*request.params);
    if (request.extraData)
        out["mExtraData"] = SimValueToJson(*request.extraData);
    // The three fields are grouped under one key and left out together, so their defaults can't be
    // mistaken for values that a client sent.
    if (request.hasHeader) {
        out["header"] = {{"sessionid", request.headerSessionId},
                         {"compresedResponse", request.headerCompressedResponse},
                         {"userId", request.headerUserId}};
    }
    out["soapVersion"] = request.soapVersion;
    out["contentEncoding"] = request.contentEncoding;
    out["transferEncoding"] = request.transferEncoding;
    out["contentType"] = request.contentType;
    if (request.soapAction)
        out["soapAction"] = *request.soapAction;
    // Present even when the request had no attachments, so a reader can loop over the array
    // without testing for the key.
    json& attachments = out["attachments"] = json::array();
    for (const SimAttachment& attachment : request.attachments) {
        json entry = {{"id", attachment.id},
                      {"type", attachment.type},
                      {"size", attachment.bytes.size()},
                      {"complete", attachment.complete},
                      {"base64", Base64Encode(attachment.bytes.data(), attachment.bytes.size())}};
        // The option's type is written only along with the option, as it says nothing alone.
        if (attachment.option) {
            entry["optionType"] = attachment.optionType;
            entry["option"] = *attachment.option;
        }
        attachments.push_back(std::move(entry));
    }
    out["startMicroseconds"] = Microseconds(request.start);
    out["endMicroseconds"] = Microseconds(request.end);
    return out;
}

// Wraps ParseScript so that a caller has one exception type to catch. Errors that are already
// std::runtime_error pass through with their own message.
SimScript SimScript::FromJson(const json& value)
{
    try {
        return ParseScript(value);
    } catch (const json::exception& error) {
        throw std::runtime_error(std::string("malformed script: ") + error.what());
    } catch (const std::logic_error& error) {
        // std::stoi raises std::invalid_argument for a key such as "abc" and std::out_of_range for
        // a number too large for int; both derive from std::logic_error.
        throw std::runtime_error(std::string("malformed script: ") + error.what());
    }
}

// Reads the three parts of a script, each of them optional, so an empty object gives a script
// without answers. Exceptions leave it as thrown; FromJson is the entry that unifies them.
SimScript SimScript::ParseScript(const json& value)
{
    if (!value.is_object())
        throw std::runtime_error("a script needs a JSON object");
    SimScript script;
    if (value.contains("answers")) {
        for (const auto& [code, answer] : value.at("answers").items()) {
            // std::stoi stops at the first character that isn't a digit: for "12x" it returns 12
            // and sets used to 2, which differs from the key's length 3, so the key is refused.
            std::size_t used = 0;
            const int number = std::stoi(code, &used);
            if (used != code.size())
                throw std::runtime_error("an answer's key must be a command code, not \"" + code + "\"");
            script.answers[number] = SimAnswerFromJson(answer);
        }
    }
    if (value.contains("default"))
        script.defaultAnswer = SimAnswerFromJson(value.at("default"));
    if (value.contains("testConnection"))
        script.testConnection = SimAnswerFromJson(value.at("testConnection"));
    return script;
}

// Separates three failures: a file that can't be opened, text that isn't JSON, and JSON that isn't
// a script. The last is reported by FromJson, whose message doesn't name the file.
SimScript SimScript::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open the script " + file.string());
    json value;
    try {
        value = json::parse(in);
    } catch (const json::exception& error) {
        throw std::runtime_error("script " + file.string() + ": " + error.what());
    }
    return FromJson(value);
}

// Unlike a request, an entry is written with the same keys each time, so a reader tells outcomes
// apart by their values, not by which keys exist.
json SimReverseEntryToJson(const SimReverseEntry& entry)
{
    json out;
    out["operation"] = entry.operation;
    out["connection"] = entry.connection;
    out["channel"] = entry.channel;
    out["sessionId"] = entry.sessionId;
    out["argument"] = entry.argument;
    out["error"] = entry.error;
    out["answered"] = entry.answered;
    out["value"] = entry.value;
    out["faultCode"] = entry.faultCode;
    out["faultText"] = entry.faultText;
    out["connectionClosed"] = entry.connectionClosed;
    return out;
}
