#pragma once
// The definition of one server query, fetched and read before the query runs.

#include <memory>
#include <set>
#include <string>
#include <vector>

class SCGetQueryDef;
class SDQueryDefLine;
class ZelCQueryField;
class ZelQueryParameter;

/**
    Fetches the definition of one query from the server (command 154) and turns it into the
    parameters the user has to supply. A direct query (kind 1) lists one record per parameter;
    any other query is a list of condition lines whose values may be placeholders ("?n", or "V?n"
    with the marker flag) for parameter n, or "$CS" for the current selection. The client never
    evaluates the conditions.

    A failed fetch leaves an empty query (no lines, no parameters). Owns its parameters; callers
    that keep parameters beyond the query clone them. Joined value texts are the values joined with
    "," (see GetParameterValuesText), the form other readers of the stored texts expect. Message
    thread only; not copyable.
*/
class ZelQuery
{
public:
    /** One condition line of a line-based definition. Fields 0, 1, 2, 6 and 9 are carried as the
        server sent them. */
    class QueryDefLine
    {
    public:
        QueryDefLine();
        explicit QueryDefLine(const SDQueryDefLine& row);
        virtual ~QueryDefLine();

        int GetField0() const { return field0_; }
        int GetField1() const { return field1_; }
        const std::wstring& GetField2() const { return field2_; }
        /// 0: the same object as the previous line.
        int GetObjectKind() const { return objectKind_; }
        /// 0: unchanged.
        int GetSubkey() const { return subkey_; }
        /// The catalogue field the condition tests.
        int GetFieldId() const { return fieldId_; }
        int GetField6() const { return field6_; }
        const std::wstring& GetValue1() const { return value1_; }
        const std::wstring& GetValue2() const { return value2_; }
        const std::wstring& GetField9() const { return field9_; }

    private:
        int field0_ = 0;
        int field1_ = 0;
        std::wstring field2_;
        int objectKind_ = 0;
        int subkey_ = 0;
        int fieldId_ = 0;
        int field6_ = 0;
        std::wstring value1_;
        std::wstring value2_;
        std::wstring field9_;
    };

    /** One parameter record of a direct query. */
    struct DirectParameter
    {
        int number = 0;
        std::wstring name;
        int type = 0;
        /// 0: no catalogue field.
        int objectKind = 0;
        int fieldId = 0;
    };

    /// Fetches and reads the definition at once; never throws for server failures.
    explicit ZelQuery(int queryId);
    virtual ~ZelQuery();

    ZelQuery(const ZelQuery&) = delete;
    ZelQuery& operator=(const ZelQuery&) = delete;

    /// A direct query: at least one record was listed (even when none gave a parameter). Any
    /// other query: at least one parameter was created.
    bool HasParameters() const;
    /// The parameters in order of first appearance; still owned by the query.
    std::vector<ZelQueryParameter*>& GetParameters();
    bool UsesCurrentSelection() const;
    int GetObjectKind() const;
    int GetSubkey() const;
    int GetId() const;
    int GetKind() const;
    const std::wstring& GetText() const;
    const std::vector<QueryDefLine>& GetLines() const;
    const std::vector<DirectParameter>& GetDirectParameters() const;

    /// Appends the value of every parameter, in order.
    void GetParameterValues(std::vector<std::wstring>& values);
    /**
        The values of all parameters joined with ",", not escaped; empty when there are none. Read
        back (SplitParameterValuesText) each value keeps its place, an empty one too; a value holding
        a "," reads back as two values. One parameter confirmed empty gives an empty text, after
        which the next run asks again.
    */
    std::wstring GetParameterValuesText();
    /// The values joined with ",", not escaped.
    static std::wstring JoinParameterValues(const std::vector<std::wstring>& values);
    /// Gives the i-th value of such a text to the i-th parameter; parameters without a value keep
    /// theirs, surplus values are ignored.
    void SetParameterValues(const std::wstring& text);
    /**
        The values of a joined text: split at every ",", each part in its place, empty ones too (the
        i-th value is the i-th parameter's); an empty text holds none. A text in the escaped form an
        earlier build stored (opened by \:, with \, for a comma within a value) gives its unescaped
        values in the same way.
    */
    static std::vector<std::wstring> SplitParameterValuesText(const std::wstring& text);
    /// A stored text in the joined form: an escaped text rewritten (its values joined, each in its
    /// place), any other unchanged.
    static std::wstring NormaliseParameterValuesText(const std::wstring& text);

    /// Lets the user enter the values in the parameters dialog; true when confirmed. False,
    /// showing nothing, without parameters.
    bool AskParameterValues();
    /// True when the first line's value 1 is a placeholder whose catalogue field is a choice among
    /// the system's users.
    bool IsFirstConditionUserChoice() const;

private:
    struct Placeholder
    {
        int number = 0;
        int markerFlag = 0;
    };

    void ReadDirectQuery(const SCGetQueryDef& command);
    void ReadLines(const SCGetQueryDef& command);
    void ExamineValue(const std::wstring& value, int objectKind, int subkey, int fieldId);
    void AddDirectParameter(const DirectParameter& record);
    void AddParameter(std::unique_ptr<ZelQueryParameter> parameter);
    /// The placeholder a condition value stands for; number 0 when it is none (or does not parse).
    static Placeholder ReadPlaceholder(const std::wstring& value);
    /// The parameter for a type code (null outside the known codes), with the field's choices.
    static std::unique_ptr<ZelQueryParameter> CreateParameter(int type, const std::wstring& name, int markerFlag,
                                                              const ZelCQueryField* field);

    int id_;
    int kind_ = 0;
    int objectKind_ = 0;
    int subkey_ = 0;
    std::wstring text_;
    std::vector<DirectParameter> directParameters_;
    std::vector<QueryDefLine> lines_;
    std::set<int> seenNumbers_;
    std::vector<std::unique_ptr<ZelQueryParameter>> owned_;
    std::vector<ZelQueryParameter*> parameters_;
    bool usesCurrentSelection_ = false;
};
