/*
 * Decides in one forward pass, without heap memory, whether a text is XML of a narrow form. A
 * table built at compile time gives each byte its character classes, and a reader keeps a single
 * position that each step moves past what it accepted. Elements still open are kept on a fixed
 * stack of name positions, against which end tags are compared. The first refusal ends the whole
 * check, so a failed step need not restore the position.
 */
#include "session/detail/PlainXmlCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace
{

// Both limits size arrays on the call stack. Input beyond them is refused before anything is
// written past the end.
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxAttributes = 32;

// Bit flags, so one table byte can hold several classes: a letter has 1 + 2 + 4 + 16 = 23, a blank
// 4 + 8 + 16 = 28, and "<" has 0.
enum CharClass : std::uint8_t
{
    kNameStart = 1,  // may begin a name
    kName = 2,       // may continue a name
    kText = 4,       // text as it is: printable ASCII but "<", "&" and "]", tab, CR, LF
    kSpace = 8,
    kValue = 16,  // in a quoted value as it is: text and "]", but no quote
};

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0x20; c < 0x7f; ++c)
        classes[c] = kText;
    // This must come before the loop that derives kValue from kText, or "<" and "&" would pass as
    // plain characters in attribute values.
    classes['<'] = classes['&'] = classes[']'] = 0;
    for (const char c : {'\t', '\r', '\n'})
        classes[static_cast<unsigned char>(c)] = kText | kSpace;
    classes[' '] |= kSpace;
    for (int c = 0; c < 256; ++c) {
        if ((classes[c] & kText) != 0 && c != '"' && c != '\'')
            classes[c] |= kValue;
    }
    // XML forbids "]]>" in character data, so text refuses every "]"; in attribute values the
    // character is harmless and is added back here.
    classes[']'] |= kValue;
    for (int c = 'a'; c <= 'z'; ++c) {
        classes[c] |= kNameStart | kName;
        classes[c - 'a' + 'A'] |= kNameStart | kName;
    }
    for (int c = '0'; c <= '9'; ++c)
        classes[c] |= kName;
    classes['_'] |= kNameStart | kName;
    for (const char c : {'.', '-', ':'})
        classes[static_cast<unsigned char>(c)] |= kName;
    return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

// The cast keeps the index within 0 to 255 where char is signed. Bytes above 127 have no class and
// so match nothing.
bool Is(char c, CharClass what) { return (kClasses[static_cast<unsigned char>(c)] & what) != 0; }

// Reads the document from its start; every step returns false at anything outside the plain form.
class Reader
{
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Document()
    {
        if (Starts("<?xml") && !Declaration())
            return false;
        SkipSpace();
        // The first tag must be a start tag. With the loop ending as soon as depth is 0 again,
        // this guarantees that an end tag always finds an open element at depth - 1.
        if (!Starts("<") || !Is(Peek(1), kNameStart))
            return false;
        std::size_t depth = 0;
        std::array<Span, kMaxDepth> open;
        do {
            if (!Text() || !Take('<'))
                return false;
            if (Take('/')) {
                const std::string_view name = Name();
                SkipSpace();
                if (name.empty() || name != Part(open[depth - 1]) || !Take('>'))
                    return false;
                --depth;
                continue;
            }
            bool empty = false;
            const std::string_view name = StartTag(empty);
            if (name.empty())
                return false;
            if (!empty) {
                // Only elements with content take a place on the stack: a 65th nested one is
                // refused, while an empty element inside 64 open ones still passes.
                if (depth == kMaxDepth)
                    return false;
                open[depth++] = SpanOf(name);
            }
        } while (depth > 0);
        // Only white space may follow the root, so a second root or stray text leaves the position
        // short of the end.
        SkipSpace();
        return at_ == text_.size();
    }

private:
    // Where a name is in the text; left uninitialised in arrays, unlike a string_view.
    struct Span
    {
        std::size_t from;
        std::size_t size;
    };

    Span SpanOf(std::string_view part) const
    {
        // The subtraction is valid only for a part that is a view into text_, as the results of
        // Name are.
        return {static_cast<std::size_t>(part.data() - text_.data()), part.size()};
    }
    std::string_view Part(Span span) const { return text_.substr(span.from, span.size); }

    char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    // The position never exceeds the text's size, which substr needs, as it throws for a start
    // beyond the end.
    bool Starts(std::string_view prefix) const { return text_.substr(at_, prefix.size()) == prefix; }

    bool Take(char c)
    {
        if (at_ == text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    // Moves only on a full match, so alternatives can be tried one after another from the same
    // position.
    bool Take(std::string_view word)
    {
        if (!Starts(word))
            return false;
        at_ += word.size();
        return true;
    }

    // Skips white space; whether there was any.
    bool SkipSpace()
    {
        const std::size_t from = at_;
        while (at_ < text_.size() && Is(text_[at_], kSpace))
            ++at_;
        return at_ > from;
    }

    std::string_view Name()
    {
        const std::size_t from = at_;
        if (!Is(Peek(), kNameStart))
            return {};
        while (at_ < text_.size() && Is(text_[at_], kName))
            ++at_;
        return text_.substr(from, at_ - from);
    }

    // "=" with optional white space around it.
    bool Equals()
    {
        SkipSpace();
        if (!Take('='))
            return false;
        SkipSpace();
        return true;
    }

    // One of the predefined entity references, after its "&".
    bool Reference()
    {
        return Take("lt;") || Take("gt;") || Take("amp;") || Take("quot;") || Take("apos;");
    }

    // Character data up to the next "<" (which must come).
    bool Text()
    {
        // Stops in front of "<" and leaves it for the caller: in "a &lt; b</x>" the reference is
        // consumed as a unit and reading ends before "</x>". Running out of input is a refusal,
        // since an element is still open.
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (Is(c, kText)) {
                ++at_;
                continue;
            }
            if (c == '<')
                return true;
            if (c != '&')
                return false;
            ++at_;
            if (!Reference())
                return false;
        }
        return false;
    }

    // A quoted attribute value.
    bool Value()
    {
        const char quote = Peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            // kValue holds neither quote, so the quote that does not delimit the value is let
            // through here, as the apostrophe in "it's". A "<" falls through to the refusal below.
            if (Is(c, kValue) || (c != quote && (c == '"' || c == '\'')))
                continue;
            if (c == quote)
                return true;
            if (c != '&' || !Reference())
                return false;
        }
        return false;
    }

    // A start tag after its "<": its name (empty when it is not plain), and whether it is empty.
    std::string_view StartTag(bool& empty)
    {
        const std::string_view name = Name();
        if (name.empty())
            return {};
        std::array<Span, kMaxAttributes> attributes;
        std::size_t count = 0;
        for (;;) {
            // White space is required before an attribute but not before the tag's end: <a
            // b="1"c="2"> is refused, <a b="1"> is not.
            const bool spaced = SkipSpace();
            if (Take('>'))
                return name;
            if (Take("/>")) {
                empty = true;
                return name;
            }
            const std::string_view attribute = Name();
            if (!spaced || attribute.empty() || count == kMaxAttributes || !Equals() || !Value())
                return {};
            // Compares with the names already seen, at most 31 of them, as the limit was tested
            // above.
            for (std::size_t i = 0; i < count; ++i) {
                if (Part(attributes[i]) == attribute)
                    return {};
            }
            attributes[count++] = SpanOf(attribute);
        }
    }

    // `<?xml version="1.0" [encoding="UTF-8"] [standalone="yes"|"no"] ?>` after the "<?xml".
    bool Declaration()
    {
        at_ += 5;
        if (!SkipSpace() || !Take("version") || !Equals() || !(Take("\"1.0\"") || Take("'1.0'")))
            return false;
        // Remembers whether white space came before the next part. Without it neither optional
        // part is tried, and the closing "?>" must follow directly.
        bool spaced = SkipSpace();
        if (spaced && Take("encoding")) {
            if (!Equals() || !EncodingUtf8())
                return false;
            spaced = SkipSpace();
        }
        if (spaced && Take("standalone")) {
            if (!Equals() || !(Take("\"yes\"") || Take("'yes'") || Take("\"no\"") || Take("'no'")))
                return false;
            SkipSpace();
        }
        return Take("?>");
    }

    // A quoted encoding name that is UTF-8, in any case.
    bool EncodingUtf8()
    {
        const char quote = Peek();
        // The quoted name takes 7 characters: a quote, the 5 of UTF-8 and the same quote at offset
        // 6. The length is tested first, so the index stays inside the text.
        if ((quote != '"' && quote != '\'') || at_ + 7 > text_.size() || text_[at_ + 6] != quote)
            return false;
        const std::string_view value = text_.substr(at_ + 1, 5);
        // Setting bit 0x20 turns an ASCII capital into its small letter: "U" is 0x55 and becomes
        // 0x75, "u".
        if ((value[0] | 0x20) != 'u' || (value[1] | 0x20) != 't' || (value[2] | 0x20) != 'f' || value[3] != '-' ||
            value[4] != '8')
            return false;
        at_ += 7;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

bool IsPlainWellFormedXml(std::string_view document) { return Reader(document).Document(); }
