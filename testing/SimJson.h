#pragma once
// JSON forms of the simulated server's values, answers, requests and script files.

#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "testing/SimAnswer.h"
#include "testing/SimRequest.h"
#include "testing/SimReverseEntry.h"
#include "testing/SimValue.h"

/**
    A value is an object with "kind" (the names of SimValue::KindName) and, by kind: "value" (text
    in UTF-8, a number or a bool), "items" (array), or for "base64" and "file" the bytes as "base64"
    (Base64 text) or "text" (the bytes as they are); a file also has "type", "name" and, unless the
    attachment has no options, "option". The value and answer readers raise std::runtime_error or
    nlohmann::json::exception on malformed input; the script readers turn both into
    std::runtime_error naming what is wrong.

    A script file:
        { "answers": { "<command code>": <answer>, ... }, "default": <answer>,
          "testConnection": <answer> }
    where an answer has any of "data" (array of values), "error" {"code", "text"}, "info" (array of
    {"code", "text"}), "updateGroup" (array of values), "compressed", "delayMs",
    "fault" {"side": "sender"|"receiver", "subcode", "reason", "detail"}, "httpStatus", "garbage"
    (true), "cutAfterBytes".
*/
struct SimScript
{
    std::map<int, SimAnswer> answers;
    std::optional<SimAnswer> defaultAnswer;
    std::optional<SimAnswer> testConnection;

    static SimScript FromJson(const nlohmann::json& json);
    static SimScript Load(const std::filesystem::path& file);

private:
    static SimScript ParseScript(const nlohmann::json& json);
};

nlohmann::json SimValueToJson(const SimValue& value);
SimValue SimValueFromJson(const nlohmann::json& json);
SimAnswer SimAnswerFromJson(const nlohmann::json& json);
nlohmann::json SimRequestToJson(const SimRequest& request);
nlohmann::json SimReverseEntryToJson(const SimReverseEntry& entry);
