#pragma once
// One engine request of the simulated content server's script, and what the engine answered.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/SimValue.h"

/**
    A request the simulated server sends to a registered engine: an "ide:EngineExecCommand" with the
    command code and parameter slots, and the SOAP header's compressed-response flag. With
    `element` set, the body holds that element instead (an operation the engine does not know).

    A concurrent request is sent on its own thread without waiting for the answers before it (on a
    listening engine each request has its own connection); `delay` is waited before sending.

    `documents` are the server's documents the command works on, as the content server knows its
    jobs: dispatched work on a document goes to one engine at a time (SimEngineDriver::Dispatch).
*/
struct SimEngineRequest
{
    int commandType = 0;
    std::vector<SimValue> params;
    bool compressedResponse = false;
    std::string element;
    bool concurrent = false;
    std::chrono::milliseconds delay{0};
    std::vector<int> documents;

    static SimEngineRequest Command(int commandType, std::vector<SimValue> params = {})
    {
        SimEngineRequest request;
        request.commandType = commandType;
        request.params = std::move(params);
        return request;
    }
    // A concurrent command, sent after `delay`.
    static SimEngineRequest Concurrent(int commandType, std::chrono::milliseconds delay = {})
    {
        SimEngineRequest request = Command(commandType);
        request.concurrent = true;
        request.delay = delay;
        return request;
    }
    static SimEngineRequest Element(std::string element)
    {
        SimEngineRequest request;
        request.element = std::move(element);
        return request;
    }
};

/**
    What came back for one request. `status` is the SOAP runtime's result (0 for success, else its
    error code); `fault` tells whether the engine answered with a SOAP fault. Fields of the response
    data are filled only when an answer with a `data` element arrived. `checkedInUnanswered`: no
    answer came, because the engine went, after it had checked the command's documents in (the
    server does not send such work again).
*/
struct SimEngineAnswer
{
    int index = 0; // 1 for the script's first request
    int engineId = 0; // the registration that answered it
    int commandType = 0;
    std::string element;
    int status = 0;
    bool fault = false;
    std::string faultText;
    bool hasData = false;
    int responseCommandType = 0;
    int runStatus = 0;
    std::optional<std::pair<int, std::wstring>> error;
    // The (code, text) pairs of mInfo.
    std::vector<std::pair<int, std::wstring>> info;
    // Item count of mData; none when the answer carried no mData.
    std::optional<int> dataItems;
    // Per item of mData: its text ("" for an item of another kind), and the ints of each row of an
    // item that is a list of rows (none for another item).
    std::vector<std::wstring> dataTexts;
    std::vector<std::vector<std::vector<int>>> dataRows;
    std::string contentEncoding;
    bool checkedInUnanswered = false;
    std::chrono::system_clock::time_point sent;
    std::chrono::system_clock::time_point answered;
};
