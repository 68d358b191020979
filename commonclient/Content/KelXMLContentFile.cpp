/*
 * Stores a queued upload as a flat record and finds the server object again when the record names
 * it only by a legacy number. Write and Read depend on the same field order. Read takes in what
 * the record yields, then hands the legacy number to ResolveLegacyId and returns its answer, so
 * reading an old record can lead to a server call.
 */
#include "commonclient/Content/KelXMLContentFile.h"

#include "common/VySerializer.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCExecuteDynamicQuery.h"
#include "soap/Commands/SDQueryDefLine.h"

#include <string>
#include <utility>

namespace {

// Fields 1, 3 and 5 of the three query definition lines that find an object by its legacy number;
// field 1 of the first line stays at the record's default.
struct LegacyQueryLine
{
    bool setField1;
    int field1;
    int field3;
    int field5;
};
constexpr LegacyQueryLine kLegacyQueryLines[] = {{false, 0, 3, 10}, {true, 2, 4, 14}, {true, 2, 6, 16}};

} // namespace

KelXMLContentFile::KelXMLContentFile(int type, int id, std::wstring path) : type_(type), id_(id), path_(std::move(path))
{
}

bool KelXMLContentFile::Write(VySerializer& out) const
{
    // The zero legacy number keeps Read of such a record from querying the server.
    return out.WriteInt32(0) && out.WriteInt32(0) && out.WriteWString(path_) && out.WriteInt32(state_) &&
           out.WriteInt32(type_) && out.WriteInt32(id_);
}

bool KelXMLContentFile::Read(VySerializer& in)
{
    std::int32_t legacyNumber = 0;
    std::int32_t ignored = 0;
    if (!in.ReadInt32(&legacyNumber))
        legacyNumber = 0;
    else if (in.ReadInt32(&ignored)) {
        std::wstring path;
        if (in.ReadWString(path)) {
            // A failure at state, type or id ends the chain, and the fields not reached keep their
            // earlier values.
            path_ = std::move(path);
            (void)(in.ReadInt32(&state_) && in.ReadInt32(&type_) && in.ReadInt32(&id_));
        } else {
            path_.clear();
        }
    }
    return ResolveLegacyId(legacyNumber);
}

bool KelXMLContentFile::ResolveLegacyId(int legacyNumber)
{
    const bool complete = type_ != 0 && id_ != 0;
    // Type 5 with id 0 is incomplete: legacy number 0 answers false here, while 77 goes on to the
    // query.
    if (legacyNumber == 0 || complete)
        return complete;
    ZelServerCall call;
    SCExecuteDynamicQuery query;
    const std::wstring number = std::to_wstring(legacyNumber); // "C" digits in any locale
    for (const LegacyQueryLine& values : kLegacyQueryLines) {
        SDQueryDefLine line;
        if (values.setField1)
            line.SetIntField1(values.field1);
        line.SetIntField3(values.field3);
        line.SetIntField5(values.field5);
        line.SetIntField6(6);
        line.SetStringField7(number);
        query.AddQueryDefLine(line);
    }
    if (!call.Execute(query, nullptr, true))
        return false;
    // Null rows are passed over. Without a usable row, type and id stay as they were and the
    // answer is still true.
    for (int row = 0; row < query.GetResultCount2(); ++row) {
        if (const auto object = query.GetResultObject2(row)) {
            type_ = object->GetIntField0();
            id_ = object->GetIntField1();
            break;
        }
    }
    return true;
}
