#include "testing/SimEngineLoad.h"

#include <sstream>

std::string SimEngineLoad::DataSet(int documents)
{
    std::ostringstream json;
    json << "{\"documents\": [";
    for (int i = 0; i < documents; ++i) {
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
