/*
 * Builds the JSON data sets and the matching command lists for load runs. Both derive their ids
 * from the same constants plus an index from 0, so a data set and its work must be made with
 * matching counts, or a command names a document the data set lacks.
 */
#include "testing/SimEngineLoad.h"

#include <sstream>

std::string SimEngineLoad::DataSet(int documents)
{
    std::ostringstream json;
    json << "{\"documents\": [";
    for (int i = 0; i < documents; ++i) {
        // Index 2 gives document 10003 with page 20003 and the headline "Titular 3". The comma
        // goes before every entry but the first, as JSON allows none after the last.
        json << (i == 0 ? "" : ",") << "\n  {\"id\": " << kFirstDocumentId + i << ", \"type\": 1, \"file\": \"carga-"
             << kFirstDocumentId + i << ".indd\", \"pages\": [{\"id\": " << kFirstPageId + i << ", \"frames\": ["
             << "{\"bounds\": [36, 36, 500, 100], \"text\": \"Titular " << i + 1 << "\", \"boxId\": 1}, "
             << "{\"bounds\": [36, 120, 500, 700], \"text\": \"Cuerpo de la pagina " << i + 1 << "\", \"boxId\": 2}]}]}";
    }
    json << "]}";
    return json.str();
}

SimEngineRequest SimEngineLoad::CheckIn(int index)
{
    // The row is wrapped in a further array below because the command's single slot is a list of
    // rows.
    const SimValue row = SimValue::Array({SimValue::Int(kFirstPageId + index),
                                          SimValue::Array({SimValue::Int(kPresetId)}), SimValue::Int(0)});
    return SimEngineRequest::Command(101, {SimValue::Array({row})});
}

std::vector<SimEngineRequest> SimEngineLoad::Work(int documents)
{
    std::vector<SimEngineRequest> work;
    for (int i = 0; i < documents; ++i)
        work.push_back(CheckIn(i));
    return work;
}

std::string SimEngineLoad::SharedDataSet(int targets, int sources)
{
    std::ostringstream json;
    json << "{\"documents\": [";
    for (int i = 0; i < targets; ++i)
        json << (i == 0 ? "" : ",") << "\n  {\"id\": " << kFirstTargetId + i << ", \"type\": 1, \"file\": \"destino-"
             << kFirstTargetId + i << ".indd\", \"pages\": [{\"id\": " << kFirstTargetPageId + i << "}]}";
    // Each source begins with a comma because the targets precede it, so the data set needs at
    // least one target.
    for (int i = 0; i < sources; ++i)
        json << ",\n  {\"id\": " << kFirstSourceId + i << ", \"type\": 1, \"file\": \"origen-" << kFirstSourceId + i
             << ".indd\", \"pages\": [{\"id\": " << kFirstSourcePageId + i << ", \"frames\": ["
             << "{\"bounds\": [" << 36 + 20 * i << ", 36, 300, 90], \"text\": \"Titular " << i + 1 << "\", \"boxId\": 1}, "
             << "{\"bounds\": [" << 36 + 20 * i << ", 120, 300, 400], \"text\": \"Cuerpo " << i + 1
             << "\", \"boxId\": 2}]}]}";
    json << "]}";
    return json.str();
}

SimEngineRequest SimEngineLoad::Paste(int source, int target)
{
    SimEngineRequest request = SimEngineRequest::Command(
        293, {SimValue::Int(kFirstSourceId + source), SimValue::Int(kFirstTargetId + target),
              SimValue::Array({SimValue::Int(kFirstTargetPageId + target)}), SimValue::Array({SimValue::Array({})})});
    // Only the target is named, so pastes that merely share a source do not count as work on the
    // same document.
    request.documents = {kFirstTargetId + target};
    return request;
}

std::vector<SimEngineRequest> SimEngineLoad::SharedWork(int commands, int targets, int sources)
{
    // With 3 targets and 2 sources, commands 0 to 5 take sources 0, 1, 0, 1, 0, 1 onto targets 0,
    // 0, 1, 1, 2, 2. Both counts are divisors and must be above 0.
    std::vector<SimEngineRequest> work;
    // Two pastes running onto each target, one after the other: at once, two engines would take both.
    for (int i = 0; i < commands; ++i)
        work.push_back(Paste(i % sources, (i / 2) % targets));
    return work;
}
