// The login data on the session workspace: every field's initial value and round trip, and a
// re-login rewriting them on one thread while another reads them.

#include "InDesignModel/Core/ModelWorkspaceTest.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

namespace
{

using Value = std::variant<hs::int32, bool, std::wstring>;

// Hides the three value types behind one variant, so a single loop can drive fields of different
// types. The getter's value carries the same alternative as `initial`, which lets == compare the
// two directly.
struct Field
{
    const char* name;
    Value initial;
    std::function<void(IZelLoginData&, const Value&)> set;
    std::function<Value(const IZelLoginData&)> get;
};

// T is deduced from the getter alone. The identity wrapper keeps `initial` out of deduction, so a
// plain 0 or L"" converts to the field's type instead of clashing with it. The setter has its own
// Parameter type because it may take a reference where the getter returns a value.
template <class T, class Parameter>
Field MakeField(const char* name, void (IZelLoginData::*set)(Parameter), T (IZelLoginData::*get)() const,
                std::type_identity_t<T> initial)
{
    // std::get throws if the value holds another type than T, so a caller must pass the
    // alternative the field starts with, as Sample does.
    return {name, Value(std::move(initial)),
            [set](IZelLoginData& data, const Value& value) { (data.*set)(std::get<T>(value)); },
            [get](const IZelLoginData& data) { return Value((data.*get)()); }};
}

// One name yields the message text and both member pointers, so a row whose setter or getter is
// missing does not compile.
#define ZEL_FIELD(Name, initial) MakeField(#Name, &IZelLoginData::Set##Name, &IZelLoginData::Get##Name, initial)

// The 39 fields in the interface's order, with their initial values.
const std::vector<Field>& Fields()
{
    // Built once, on the first call, and constant afterwards, so the writer and reader threads
    // below can share it without a lock. A field's position matters too: Sample derives its value
    // from the index.
    static const std::vector<Field> fields = {
        ZEL_FIELD(UserId, 0),
        ZEL_FIELD(SessionId, 0),
        ZEL_FIELD(ClientType, 0),
        ZEL_FIELD(LoginName, L""),
        ZEL_FIELD(AutoSaveMinutes, 0),
        ZEL_FIELD(UserName, L""),
        ZEL_FIELD(PdfPresetSetting, false),
        ZEL_FIELD(PdfOptimizerSetting, 0),
        ZEL_FIELD(PrefInt14, 0),
        ZEL_FIELD(Initialised, true),
        ZEL_FIELD(Standalone, true),
        ZEL_FIELD(PrefFlag0, false),
        ZEL_FIELD(PrefFlag1, false),
        ZEL_FIELD(TextAdornmentSetting, 0),
        ZEL_FIELD(CheckinSetting, false),
        ZEL_FIELD(PrefInt8, 0),
        ZEL_FIELD(VersionKeepSetting1, 0),
        ZEL_FIELD(PrefInt10, 0),
        ZEL_FIELD(VersionKeepSetting2, 0),
        ZEL_FIELD(ContentAutoUpdate, false),
        ZEL_FIELD(PrefInt16, 72),
        ZEL_FIELD(QueryPageSize, 0),
        ZEL_FIELD(PrefFlag18, false),
        ZEL_FIELD(LoginInt2, 0),
        ZEL_FIELD(PrefHostText20, L""),
        ZEL_FIELD(MathSetting1, L""),
        ZEL_FIELD(NumberingStyleName, L""),
        ZEL_FIELD(BulletStyleName, L""),
        ZEL_FIELD(PrefText24, L""),
        ZEL_FIELD(OverflowTolerance, 0),
        ZEL_FIELD(AdFrameColour, 0xFFFFFF),
        ZEL_FIELD(PrefText27, L""),
        ZEL_FIELD(PrefText28, L""),
        ZEL_FIELD(PrefText29, L""),
        ZEL_FIELD(Port, 8080),
        ZEL_FIELD(DamOption, false),
        ZEL_FIELD(IncludeAnchoredBinaries, false),
        ZEL_FIELD(MathSetting2, L""),
        ZEL_FIELD(PrefInt36, 0),
    };
    return fields;
}

// A value of the field's type that differs from its initial value and from every other field's,
// in one of two sets; texts are long enough to live on the heap, so a torn copy would show.
Value Sample(std::size_t index, int set = 0)
{
    const Field& field = Fields()[index];
    // Set 0 gives 100 to 138 over the 39 fields and set 1 gives 200 to 238. The ranges do not
    // meet, and none of these numbers is an initial value in the table (0, 72, 8080, 0xFFFFFF).
    const int number = static_cast<int>(index) + 100 * (set + 1);
    // Set 0 is the opposite of the initial flag and set 1 is the initial flag itself: for a field
    // starting true, set 0 gives false and set 1 gives true.
    if (std::holds_alternative<bool>(field.initial))
        return (set == 0) != std::get<bool>(field.initial);
    // The fill letter names the set ('a' or 'b') and the trailing number names the field. Both
    // sets give 54 characters, so a mixture of the two is told by its content, not by its length.
    if (std::holds_alternative<std::wstring>(field.initial))
        return std::wstring(L"Zoë Ñúñez ") + std::wstring(40, static_cast<wchar_t>(L'a' + set)) + L" " +
               std::to_wstring(number);
    return number;
}

// Text is shown by its length alone, which keeps failure messages short. The last line relies on
// the variant having just three alternatives; a fourth would need its own branch before it.
std::string Show(const Value& value)
{
    if (const auto* number = std::get_if<hs::int32>(&value))
        return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    return "text of " + std::to_string(std::get<std::wstring>(value).size()) + " characters";
}

using ZelLoginDataModelImplTest = ModelWorkspaceTest<IZelLoginData>;

TEST_F(ZelLoginDataModelImplTest, EveryFieldStartsAtItsInitialValueAndKeepsWhatIsSet)
{
    // Stops the test when the table and the expected count drift apart, so a field added to or
    // dropped from the table has to be counted here as well.
    ASSERT_EQ(Fields().size(), 39u);
    IZelLoginData& loginData = *workspaceInterface_;
    // Must run before the first setter, while the object still holds what its construction gave
    // it.
    for (const Field& field : Fields())
        EXPECT_EQ(field.get(loginData), field.initial) << field.name << " reads " << Show(field.get(loginData));

    // Set one field after the other: each reads back its value and no other field moves.
    for (std::size_t set = 0; set < Fields().size(); ++set) {
        Fields()[set].set(loginData, Sample(set));
        // Reading the whole table after each single set catches a setter that writes into a
        // neighbour's storage, whichever of the two comes first in the table.
        for (std::size_t read = 0; read < Fields().size(); ++read) {
            const Field& field = Fields()[read];
            // Fields up to `set` already hold their sample and later ones are untouched. With set
            // = 2, fields 0 to 2 read 100, 101 and 102, while field 3 still reads its initial
            // empty text.
            const Value expected = read <= set ? Sample(read) : field.initial;
            EXPECT_EQ(field.get(loginData), expected)
                << field.name << " after setting " << Fields()[set].name << ": " << Show(field.get(loginData));
        }
    }

    // A second query has to reach the same object; a new one per query would lose the login data
    // between callers.
    const hs::InterfacePtr<IZelLoginData> again = host_.Query<IZelLoginData>();
    EXPECT_EQ(again.get(), &loginData) << "one object per session workspace";
}

TEST_F(ZelLoginDataModelImplTest, ReloginOnAnotherThreadNeverTearsWhatTheReaderSees)
{
    // The writer reaches the object through the pointer taken here, as the reverse channel does.
    IZelLoginData* const loginData = workspaceInterface_.get();
    // Filled before the writer starts, because the reader accepts just the two sample sets and
    // would count an initial value as a mismatch.
    for (std::size_t index = 0; index < Fields().size(); ++index)
        Fields()[index].set(*loginData, Sample(index, 0));

    // Keep this even: even rounds write set 1 and odd rounds set 0, so the last round, 1999,
    // leaves the set 0 that the final loop expects.
    constexpr int kRelogins = 2000;
    std::atomic<bool> done{false};
    // No fatal assertion may stand between here and the join: returning from the test with a
    // joinable thread ends the process through std::terminate.
    std::thread writer([&] {
        for (int round = 0; round < kRelogins; ++round)
            for (std::size_t index = 0; index < Fields().size(); ++index)
                Fields()[index].set(*loginData, Sample(index, round % 2 == 0 ? 1 : 0));
        done = true;
    });

    int reads = 0;
    int mismatches = 0;
    // The second condition forces at least one full pass even if the writer finishes before the
    // reader gets going.
    while (!done || reads == 0) {
        for (std::size_t index = 0; index < Fields().size(); ++index) {
            const Value value = Fields()[index].get(*loginData);
            // The counter moves only when the value matches neither set. The first five mismatches
            // are reported one by one and later ones are just counted, so a broken lock does not
            // flood the output.
            if (value != Sample(index, 0) && value != Sample(index, 1) && ++mismatches <= 5)
                ADD_FAILURE() << Fields()[index].name << " read " << Show(value);
        }
        ++reads;
    }
    // After the join nothing writes any more, so the last loop can expect one exact set instead of
    // either.
    writer.join();
    EXPECT_EQ(mismatches, 0);
    for (std::size_t index = 0; index < Fields().size(); ++index)
        EXPECT_EQ(Fields()[index].get(*loginData), Sample(index, 0)) << Fields()[index].name << " after the last round";
}

} // namespace
