// Script properties of text: the content tag and the insertion point read from and applied to
// text, the text's target rules and the checks of a content-tag list.

#include "InDesignModel/Scripting/ScriptProviderFixture.h"

namespace kel_script_provider_test
{

using namespace ZelScriptCode;

class TextScriptProviderTest : public ScriptProviderFixture
{
protected:
    // The end is exclusive: 4 to 8 covers the four letters "bbbb" of "aaaabbbb".
    hs::ScriptObjectRef Range(hs::UID story, hs::int32 start, hs::int32 end)
    {
        return hs::ScriptObjectRef::Text(Ref(story), start, end);
    }

    static hs::ScriptData TagList(std::vector<hs::ScriptData> items) { return hs::ScriptData::List(std::move(items)); }
};

TEST_F(TextScriptProviderTest, ContentTagIsReadAsFiveTextsAndASetTagsTheRange)
{
    const hs::UID story = Text().AddStory("aaaabbbb");
    // The four letters from 0 are tagged with name "head", index 3 and id 100. The 6 expected
    // below is not passed here; it comes from the fixture.
    TagRange(story, 0, 4, L"head", 3, 100);

    // One letter inside the tagged run is enough to read the whole tag.
    const hs::ScriptAnswer got = Script::Get(Range(story, 1, 2), kContentTag);
    EXPECT_EQ(got.code, hs::kSuccess);
    EXPECT_EQ(got.value, TagList({Str("head"), Str("3"), Str("6"), Str("100"), Str("0")}));
    EXPECT_EQ(Script::Get(Range(story, 5, 6), kContentTag).code, hs::kScriptNoTargetError) << "untagged text";

    ASSERT_EQ(Script::Set(Range(story, 4, 8), {{kContentTag, TagList({Str("body"), Str("8"), Str("6"), Str("-2"), Str("0")})}}).code,
              hs::kSuccess);
    // The last dot is the untagged position after the eight letters, so the set stopped at the end
    // of its range.
    EXPECT_EQ(TagLetters(story), "hhhhbbbb.") << "first letters of the tags' names";
    EXPECT_EQ(Script::Get(Range(story, 4, 8), kContentTag).value,
              TagList({Str("body"), Str("8"), Str("6"), Str("-2"), Str("0")}));
}

// The fifth text is read and not used: whatever it holds, the tag of the first four is applied.
TEST_F(TextScriptProviderTest, TheFifthContentTagTextIsNotUsed)
{
    // All rows tag this one story, two letters each, so the expected letters grow from row to row.
    const hs::UID story = Text().AddStory("abcdef");
    const struct {
        const char* fifth;
        hs::int32 start;
        const char* letters;
    } rows[] = {
        {"", 0, "aa....."},
        {"none", 2, "aabb..."},
        {"99999999999", 4, "aabbcc."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fifth);
        Host().GetJournal().Clear();
        // Starts 0, 2 and 4 give the names "a", "b" and "c", which makes each row's tag visible in
        // the letters.
        const std::string name = std::string(1, "abc"[row.start / 2]);
        EXPECT_EQ(Script::Set(Range(story, row.start, row.start + 2),
                              {{kContentTag, TagList({Str(name.c_str()), Str("4"), Str("5"), Str("6"), Str(row.fifth)})}})
                      .code,
                  hs::kSuccess);
        EXPECT_EQ(TagLetters(story), row.letters);
        // The fifth text reads back as "0" whatever was sent. "none" is no number and 99999999999
        // does not fit 32 bits, so a provider that parsed the text would stumble over them.
        EXPECT_EQ(Script::Get(Range(story, row.start, row.start + 1), kContentTag).value,
                  TagList({Str(name.c_str()), Str("4"), Str("5"), Str("6"), Str("0")}));
        // The journal was cleared for this row, so an error line found here belongs to the set or
        // the get above.
        for (const std::string& text : Journaled("script"))
            EXPECT_NE(text.rfind("error: ", 0), 0u) << text;
    }
}

TEST_F(TextScriptProviderTest, InsertionPointIsReadAndApplied)
{
    const hs::UID story = Text().AddStory("abcdef");
    // No marker has been set yet, and a get without one answers that there is no target, not a
    // zero.
    EXPECT_EQ(Script::Get(Range(story, 2, 3), kInsertionPoint).code, hs::kScriptNoTargetError);
    ASSERT_EQ(Script::Set(Range(story, 2, 3), {{kInsertionPoint, hs::ScriptData::Int32(7)}}).code, hs::kSuccess);
    // The marker sits at position 2, the start of the range.
    EXPECT_EQ(MarkerDigits(story), "..7....");
    EXPECT_EQ(Script::Get(Range(story, 2, 3), kInsertionPoint).value, hs::ScriptData::Int32(7));
    // A wrong type answers kFailure here, unlike the frame properties, which answer
    // kScriptDataAccessError. The 7 set before must survive it.
    EXPECT_EQ(Script::Set(Range(story, 2, 3), {{kInsertionPoint, Str("8")}}).code, hs::kFailure) << "not an int32";
    EXPECT_EQ(MarkerDigits(story), "..7....");
}

TEST_F(TextScriptProviderTest, ATargetThatRejectsOrIsMissingAnswersItsCode)
{
    const hs::UID story = Text().AddStory("abc");
    // A well-formed list, so that only the range can be the reason for the refusal.
    const hs::ScriptData tag = TagList({Str("t"), Str("1"), Str("2"), Str("3"), Str("0")});
    // The range runs to 99 in a story of three letters. A set is rejected by its target, while a
    // get over the same range finds no target.
    EXPECT_EQ(Script::Set(Range(story, 1, 99), {{kInsertionPoint, hs::ScriptData::Int32(1)}}).code, hs::kScriptTargetRejectsError);
    EXPECT_EQ(Script::Set(Range(story, 1, 99), {{kContentTag, tag}}).code, hs::kScriptTargetRejectsError);
    EXPECT_EQ(Script::Get(Range(story, 1, 99), kContentTag).code, hs::kScriptNoTargetError);
    EXPECT_EQ(TagLetters(story), "....");
}

// A content-tag set whose list does not read: wrong parameter, then missing parameter, whose
// result is answered; nothing applied, no exception.
TEST_F(TextScriptProviderTest, AnUnreadableContentTagIsAWrongThenAMissingParameter)
{
    const hs::UID story = Text().AddStory("abcd");
    const struct {
        const char* name;
        hs::ScriptData value;
        // Whether a "wrong parameter" report comes before the "missing parameter" one. Only a set
        // without any value skips it.
        bool wrong;
    } rows[] = {
        {"four items", TagList({Str("t"), Str("1"), Str("2"), Str("3")}), true},
        {"six items", TagList({Str("t"), Str("1"), Str("2"), Str("3"), Str("0"), Str("0")}), true},
        {"an item no text", TagList({Str("t"), hs::ScriptData::Int32(1), Str("2"), Str("3"), Str("0")}), true},
        {"a number 12x", TagList({Str("t"), Str("12x"), Str("2"), Str("3"), Str("0")}), true},
        {"an empty number", TagList({Str("t"), Str("1"), Str(""), Str("3"), Str("0")}), true},
        {"no list", Str("t"), true},
        {"a number no list", hs::ScriptData::Int32(5), true},
        {"no value", hs::ScriptData(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the reports of earlier rows would be collected again for this one.
        Host().GetJournal().Clear();
        EXPECT_EQ(Script::Set(Range(story, 0, 2), {{kContentTag, row.value}}).code, hs::kScriptMissingParameterError);
        std::vector<std::string> reports;
        for (const std::string& text : Journaled("script"))
            if (text.rfind("error: ", 0) == 0)
                reports.push_back(text);
        std::vector<std::string> expected;
        if (row.wrong)
            expected.push_back("error: wrong parameter 'Vytg'");
        expected.push_back("error: missing parameter 'Vytg'");
        // Comparing whole lists checks the order and the number of the reports: two for a wrong
        // value, one for none.
        EXPECT_EQ(reports, expected);
        // Four letters and the position after them, all untagged: the valid items of a bad list,
        // such as its name, are not applied either.
        EXPECT_EQ(TagLetters(story), ".....");
    }
}

} // namespace kel_script_provider_test
