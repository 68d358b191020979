#pragma once
// Shared by the client operations' tests: a reporter that also records ShowError.

#include <string>
#include <utility>
#include <vector>

#include "session/ServerCallTestSupport.h"

namespace client_operations_support {

// What ShowError was given, besides the reports the base records.
class CodeRecorder final : public server_call_test::RecordingReporter
{
public:
    void ShowError(int code, const std::wstring& text, const std::vector<ZelErrorInfo>& details) override
    {
        errors.emplace_back(code, text);
        detailCounts.push_back(details.size());
    }

    std::vector<std::pair<int, std::wstring>> errors;
    std::vector<std::size_t> detailCounts;
};

} // namespace client_operations_support
