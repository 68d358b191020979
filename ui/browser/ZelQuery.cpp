/*
 * Loads a query definition in the constructor and turns it into parameter objects, which are then
 * filled from a stored text or a dialog and read back as text. The kind decides the path: direct
 * records go through AddDirectParameter, condition lines through ExamineValue, and both end in
 * CreateParameter and AddParameter. The catalogue behind ZelQueryObjectManager supplies field
 * types and choices. Stored values are matched to parameters by position alone, so the order in
 * which parameters are created must stay stable.
 */
#include "ui/browser/ZelQuery.h"

#include "common/VyConversions.h"
#include "common/VyTranslations.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetQueryDef.h"
#include "ui/browser/ZelCQueryFieldChoice.h"
#include "ui/browser/ZelQueryObjectManager.h"
#include "ui/browser/ZelQueryParameterBool.h"
#include "ui/browser/ZelQueryParameterChoice.h"
#include "ui/browser/ZelQueryParameterColour.h"
#include "ui/browser/ZelQueryParameterDate.h"
#include "ui/browser/ZelQueryParameterDouble.h"
#include "ui/browser/ZelQueryParameterInteger.h"
#include "ui/browser/ZelQueryParameterString.h"
#include "ui/browser/ZelQueryPramsDlg.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <exception>
#include <limits>
#include <map>

namespace
{

/// Opened the escaped values texts that an earlier build of the client stored; read, never written.
const std::wstring kEscapedTextMarker = L"\\:";
// Compared with the whole condition value; a match sets a flag and creates no parameter.
const std::wstring kCurrentSelectionValue = L"$CS";
constexpr int kDirectQueryKind = 1;
/// The list kind of a choice among the system's users.
constexpr int kUserListKind = 9;

/// The parameter type codes of catalogue fields and direct records.
enum class QueryTypeCode
{
    // The numbers arrive from outside as plain ints and are cast to this type, so they must not be
    // renumbered.
    String = 0,
    Integer = 1,
    Choice = 2,
    Bool = 3,
    Date = 4,
    Double = 5,
    Colour = 6
};

// The values of a text in the earlier escaped form, where a backslash takes the next character as
// it is (so \, is a comma within a value). Every value keeps its place, an empty one too; the marker
// alone holds no values.
std::vector<std::wstring> SplitEscapedText(const std::wstring& text)
{
    if (text.size() <= kEscapedTextMarker.size())
        return {};
    // Starting with one empty value keeps back() valid and lets a comma simply open the next:
    // \:a\,b,c gives "a,b" and "c", and \:, gives two empty values.
    std::vector<std::wstring> values(1);
    for (std::size_t i = kEscapedTextMarker.size(); i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        // The escaped character is consumed here, so an escaped comma never reaches the separator
        // test. A backslash at the very end has nothing to take and is kept as itself.
        if (c == L'\\' && i + 1 < text.size())
            values.back() += text[++i];
        else if (c == L',')
            values.emplace_back();
        else
            values.back() += c;
    }
    return values;
}

} // namespace

ZelQuery::QueryDefLine::QueryDefLine() = default;

// Copies the row unresolved: a kind or subkey of 0 stays 0 here, and ReadLines works out which
// object it refers to.
ZelQuery::QueryDefLine::QueryDefLine(const SDQueryDefLine& row)
    : field0_(row.GetIntField0()),
      field1_(row.GetIntField1()),
      field2_(row.GetStringField2()),
      objectKind_(row.GetIntField3()),
      subkey_(row.GetIntField4()),
      fieldId_(row.GetIntField5()),
      field6_(row.GetIntField6()),
      value1_(row.GetStringField7()),
      value2_(row.GetStringField8()),
      field9_(row.GetStringField9())
{
}

ZelQuery::QueryDefLine::~QueryDefLine() = default;

ZelQuery::ZelQuery(int queryId) : id_(queryId)
{
    ZelServerCall call;
    SCGetQueryDef command;
    command.SetIntParam0(queryId);
    // After a failure only the id is set. The kind stays 0, so the query then acts as a line-based
    // one without lines.
    if (!call.Execute(command))
        return;
    text_ = command.GetResultString5();
    kind_ = command.GetResultInt0();
    if (kind_ == kDirectQueryKind)
        ReadDirectQuery(command);
    else
        ReadLines(command);
}

ZelQuery::~ZelQuery() = default;

void ZelQuery::ReadDirectQuery(const SCGetQueryDef& command)
{
    for (int i = 0; i < command.GetResultCount2(); ++i)
    {
        SDDirectQueryParameter row;
        if (!command.GetParameter(i, row))
            continue;
        DirectParameter record;
        record.number = row.GetIntField0();
        record.name = row.GetStringField1();
        record.type = row.GetIntField2();
        record.objectKind = row.GetIntField3();
        record.fieldId = row.GetIntField4();
        // Kept before the parameter is created, so a record with an unknown type code still counts
        // in HasParameters.
        directParameters_.push_back(record);
        AddDirectParameter(record);
    }
    // A direct query gets its object from the result itself; a line-based one takes it from its
    // first line.
    objectKind_ = command.GetResultInt3();
    subkey_ = command.GetResultInt4();
}

void ZelQuery::ReadLines(const SCGetQueryDef& command)
{
    // Carry the object from line to line, as 0 means unchanged: lines with kind and subkey (5,2),
    // (0,0), (0,3), (7,0) are looked up as (5,2), (5,2), (5,3), (7,0).
    int currentKind = 0;
    int currentSubkey = 0;
    for (int i = 0; i < command.GetDefLineCount(); ++i)
    {
        SDQueryDefLine row;
        if (!command.GetDefLine(i, row))
            continue;
        const QueryDefLine line(row);
        if (i == 0)
        {
            objectKind_ = line.GetObjectKind();
            subkey_ = line.GetSubkey();
        }
        lines_.push_back(line);
        if (line.GetObjectKind() != 0)
        {
            currentKind = line.GetObjectKind();
            // A subkey belongs to its object, so a line that names a kind drops the carried one.
            // This must precede the subkey test below, which may set a new one from the same line.
            currentSubkey = 0;
        }
        if (line.GetSubkey() != 0)
            currentSubkey = line.GetSubkey();
        // Value 1 goes before value 2, which fixes the parameter order and with it the positions
        // in stored texts.
        ExamineValue(line.GetValue1(), currentKind, currentSubkey, line.GetFieldId());
        ExamineValue(line.GetValue2(), currentKind, currentSubkey, line.GetFieldId());
    }
}

// "V?3" gives number 3 with the flag, "?3" gives 3 without it, and plain text gives 0. Callers
// test the number alone, because the flag may be set even when the number did not parse.
ZelQuery::Placeholder ZelQuery::ReadPlaceholder(const std::wstring& value)
{
    Placeholder placeholder;
    std::wstring numberText;
    if (value.starts_with(L"V?"))
    {
        placeholder.markerFlag = 1;
        numberText = value.substr(2);
    }
    else if (value.starts_with(L"?"))
        numberText = value.substr(1);
    else
        return placeholder;
    try
    {
        placeholder.number = ParseIntForLocale(numberText, "C");
    }
    catch (const std::exception&)
    {
        placeholder.number = 0;
    }
    return placeholder;
}

void ZelQuery::ExamineValue(const std::wstring& value, int objectKind, int subkey, int fieldId)
{
    if (value == kCurrentSelectionValue)
    {
        usesCurrentSelection_ = true;
        return;
    }
    const Placeholder placeholder = ReadPlaceholder(value);
    // A number used in several conditions is asked for once. The insert runs before the field
    // lookup, so the first appearance claims the number even if no field is found for it.
    if (placeholder.number == 0 || !seenNumbers_.insert(placeholder.number).second)
        return;
    const ZelCQueryField* field = ZelQueryObjectManager::GetInstance().FindField(objectKind, subkey, fieldId);
    if (field == nullptr)
        return;
    AddParameter(CreateParameter(field->GetType(), field->GetName(), placeholder.markerFlag, field));
}

void ZelQuery::AddDirectParameter(const DirectParameter& record)
{
    // The record's type is only the fallback: a catalogue field, when found, overrides it and also
    // supplies the choices, while the name stays the record's. Repeated numbers are not filtered
    // here, unlike in ExamineValue.
    int type = record.type;
    const ZelCQueryField* field = nullptr;
    if (record.objectKind != 0)
    {
        field = ZelQueryObjectManager::GetInstance().FindField(record.objectKind, 0, record.fieldId);
        if (field != nullptr)
            type = field->GetType();
    }
    AddParameter(CreateParameter(type, record.name, 0, field));
}

void ZelQuery::AddParameter(std::unique_ptr<ZelQueryParameter> parameter)
{
    // Dropping null here keeps both vectors free of null, which lets the loops over the parameters
    // dereference without a check.
    if (parameter == nullptr)
        return;
    // The raw pointer must be taken before the move empties the argument. It stays valid when
    // owned_ grows, since only the owning pointers move, not the parameters.
    parameters_.push_back(parameter.get());
    owned_.push_back(std::move(parameter));
}

std::unique_ptr<ZelQueryParameter> ZelQuery::CreateParameter(int type, const std::wstring& name, int markerFlag,
                                                             const ZelCQueryField* field)
{
    // A code outside the enumerators is still a valid value of the enum, whose underlying type is
    // int, and falls to the default case.
    switch (static_cast<QueryTypeCode>(type))
    {
    case QueryTypeCode::String:
        return std::make_unique<ZelQueryParameterString>(name, markerFlag);
    case QueryTypeCode::Integer:
        return std::make_unique<ZelQueryParameterInteger>(name, markerFlag, 0.0, 2147483647.0, 1.0);
    case QueryTypeCode::Choice:
    {
        auto choice = std::make_unique<ZelQueryParameterChoice>(name, markerFlag);
        // Without a catalogue field, as in a direct record of this type with object kind 0, the
        // choice gets no entries. Otherwise the map yields them in ascending key order.
        if (field != nullptr)
        {
            std::map<int, std::wstring> choices;
            field->GetChoices(choices);
            for (const auto& [key, text] : choices)
                choice->AddChoice(key, text);
        }
        return choice;
    }
    case QueryTypeCode::Bool:
        return std::make_unique<ZelQueryParameterBool>(name, markerFlag);
    case QueryTypeCode::Date:
        return std::make_unique<ZelQueryParameterDate>(name, markerFlag);
    case QueryTypeCode::Double:
        return std::make_unique<ZelQueryParameterDouble>(name, markerFlag, 0.0, std::numeric_limits<double>::max(),
                                                         0.5);
    case QueryTypeCode::Colour:
        return std::make_unique<ZelQueryParameterColour>(name, markerFlag);
    default:
        return nullptr;
    }
}

bool ZelQuery::HasParameters() const
{
    if (kind_ == kDirectQueryKind)
        return !directParameters_.empty();
    return !parameters_.empty();
}

std::vector<ZelQueryParameter*>& ZelQuery::GetParameters()
{
    return parameters_;
}

bool ZelQuery::UsesCurrentSelection() const
{
    return usesCurrentSelection_;
}

int ZelQuery::GetObjectKind() const
{
    return objectKind_;
}

int ZelQuery::GetSubkey() const
{
    return subkey_;
}

int ZelQuery::GetId() const
{
    return id_;
}

int ZelQuery::GetKind() const
{
    return kind_;
}

const std::wstring& ZelQuery::GetText() const
{
    return text_;
}

const std::vector<ZelQuery::QueryDefLine>& ZelQuery::GetLines() const
{
    return lines_;
}

const std::vector<ZelQuery::DirectParameter>& ZelQuery::GetDirectParameters() const
{
    return directParameters_;
}

// Appends without clearing, which ZelQueryExecuter relies on: it has already put the user's id in
// front.
void ZelQuery::GetParameterValues(std::vector<std::wstring>& values)
{
    for (ZelQueryParameter* parameter : parameters_)
        values.push_back(parameter->GetValue());
}

std::wstring ZelQuery::GetParameterValuesText()
{
    std::vector<std::wstring> values;
    GetParameterValues(values);
    return JoinParameterValues(values);
}

// The values "a", "" and "c" give "a,,c". No values and a single empty value both give an empty
// text.
std::wstring ZelQuery::JoinParameterValues(const std::vector<std::wstring>& values)
{
    std::wstring text;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            text += L',';
        text += values[i];
    }
    return text;
}

std::vector<std::wstring> ZelQuery::SplitParameterValuesText(const std::wstring& text)
{
    if (text.starts_with(kEscapedTextMarker))
        return SplitEscapedText(text);
    // Tested before the split, so that an empty text gives no values rather than one empty value.
    if (text.empty())
        return {};
    return SplitString(text, L",", false);
}

std::wstring ZelQuery::NormaliseParameterValuesText(const std::wstring& text)
{
    if (!text.starts_with(kEscapedTextMarker))
        return text;
    return JoinParameterValues(SplitEscapedText(text));
}

void ZelQuery::SetParameterValues(const std::wstring& text)
{
    const std::vector<std::wstring> values = SplitParameterValuesText(text);
    // Stops at the shorter list: "5,7" for three parameters sets the first two and leaves the
    // third alone.
    for (std::size_t i = 0; i < values.size() && i < parameters_.size(); ++i)
        parameters_[i]->SetValue(values[i]);
}

bool ZelQuery::AskParameterValues()
{
    // To the caller this false looks the same as a cancelled dialog.
    if (parameters_.empty())
        return false;
    // The dialog gets the query's own list, not a copy, so the list must not change while it is
    // open.
    ZelQueryPramsDlg dialog(&parameters_);
    return RunModalDialog(dialog, Translate(L"Query parameters"), false) == 1;
}

bool ZelQuery::IsFirstConditionUserChoice() const
{
    // Direct queries leave here as well, since they never fill lines_.
    if (lines_.empty())
        return false;
    const QueryDefLine& first = lines_.front();
    if (ReadPlaceholder(first.GetValue1()).number == 0)
        return false;
    // The first line has no predecessor to carry a kind or subkey from, so its raw values equal
    // those ReadLines used. When this method returns true, that placeholder also made the first
    // parameter, which is why ZelQueryExecuter can read the user from the first stored value.
    const ZelCQueryField* field =
        ZelQueryObjectManager::GetInstance().FindField(first.GetObjectKind(), first.GetSubkey(), first.GetFieldId());
    if (field == nullptr || field->GetType() != static_cast<int>(QueryTypeCode::Choice))
        return false;
    // The list kind exists only on the choice class, so the type code alone is not enough; the
    // cast gives null for a field of another class.
    const auto* choice = dynamic_cast<const ZelCQueryFieldChoice*>(field);
    return choice != nullptr && choice->GetListKind() == kUserListKind;
}
