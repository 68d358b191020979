/*
 * Turns a paragraph's list settings into one colon-separated text and back. Write picks the form
 * by list type and lets WriteBullets or WriteNumbering append the fields. ApplyToList splits the
 * pending text and hands what follows the tag to ApplyBullets or ApplyNumbering, which walk it
 * with a FieldCursor and add host attributes. Fields are known by their position, so the writer
 * and the reader of a form must keep the same order, and a field without a value still needs its
 * colon; only the alignment letter may be absent.
 */
#include "commonZi/TextAttributes/VyPBNAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyPStyleNameAttr.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/data/IIntData.h"
#include "host/documents/IDocument.h"
#include "host/fonts/IFontFamily.h"
#include "host/fonts/IGlyphUtils.h"
#include "host/fonts/IPMFont.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleInfo.h"
#include "host/styles/StyleIDs.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"
#include "host/textattrs/IListStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "session/ZelLoginData.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace hs;

namespace {

// Attribute classes of the list settings.
constexpr uint32 kListTypeClass = 0x1A401;
constexpr uint32 kBulletCharClass = 0x1A406;
constexpr uint32 kBulletCharStyleClass = 0x1A41F;
constexpr uint32 kBulletFontStyleClass = 0x1A414;
constexpr uint32 kBulletFontFamilyClass = 0x1A413;
constexpr uint32 kTextAfterClass = 0x1A424;
constexpr uint32 kListLevelClass = 0x1A418;
constexpr uint32 kNumberingFormatClass = 0x1A40B;
constexpr uint32 kNumberTextClass = 0x1A423;
constexpr uint32 kNumberingCharStyleClass = 0x1A420;
constexpr uint32 kFirstSwitchClass = 0x1A419;
constexpr uint32 kNumberingIntegerClass = 0x1A407;
constexpr uint32 kSecondSwitchClass = 0x1A41D;
constexpr uint32 kNumberingRestartClass = 0x1A41E;

// The list types Write distinguishes and ApplyToList adds back.
constexpr int32 kNoList = 0;
constexpr int32 kBulletList = 1;
constexpr int32 kNumberedList = 2;
// The number NamedUIDFields writes for UID 0; AddUIDUnlessNone recognises it when the text is read
// back.
constexpr int32 kNoUID = -1;
// The hinting value of the bullet face look-up.
constexpr PMReal kBulletFaceHinting = 0.7;

// Maps a numbering format class to the tag written behind its number: 0x1A477 goes out as
// 107639:A:. ApplyNumbering skips the tag and takes the format from the number, so a new row here
// changes the written text only.
constexpr std::array<std::pair<uint32, const wchar_t*>, 11> kFormatTags = {{
    {0x1A472, L"K:"},
    {0x1A473, L"DZ:"},
    {0x1A474, L"TZ:"},
    {0x1A475, L"KM:"},
    {0x1A476, L"KT:"},
    {0x1A477, L"A:"},
    {0x1A478, L"RU:"},
    {0x1A479, L"RL:"},
    {0x1A47A, L"LU:"},
    {0x1A47B, L"LL:"},
    {0x1A497, L"SZ:"},
}};

// Both ends of a range are included. The span that ends at U+FFFF is kept apart in
// kLastInvisibleFrom.
constexpr std::array<std::pair<char32_t, char32_t>, 11> kInvisibleRanges = {{
    {0x0003, 0x0005},
    {0x0007, 0x0007},
    {0x000A, 0x000A},
    {0x000D, 0x000D},
    {0x0016, 0x001A},
    {0x00AD, 0x00AD},
    {0x200B, 0x200F},
    {0x2028, 0x202E},
    {0x2063, 0x2063},
    {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},
}};
constexpr char32_t kLastInvisibleFrom = 0xFFFC;  // to U+FFFF

// A format that is not in the table gives an empty tag with its colon, so the fields behind it
// keep their places.
std::wstring FormatTag(ClassID format)
{
    for (const auto& [formatClass, tag] : kFormatTags)
        if (format.Get() == formatClass)
            return tag;
    return L":";
}

// For an alignment outside 0 to 2 the field is left out altogether, colon included. The readers
// therefore look at the next field before they skip it.
std::wstring AlignmentField(int32 alignment)
{
    switch (alignment) {
    case 0:
        return L"L:";
    case 1:
        return L"C:";
    case 2:
        return L"R:";
    default:
        return {};
    }
}

// Compares without the colon that AlignmentField adds, because the fields arrive already split.
bool IsAlignmentField(const std::wstring& field)
{
    return field == L"L" || field == L"C" || field == L"R";
}

/** The UID, ":" and the name and ":", or "-1::" for UID 0. A UID whose object is not there (a
    style or family gone from this document) keeps its place with an empty name. */
void NamedUIDFields(UID uid, const std::wstring* name, std::wstring& out)
{
    if (uid == kInvalidUID) {
        out += L"-1::";
        return;
    }
    out += VyAttrFields::IntText(static_cast<int32>(uid)) + L":" + (name != nullptr ? *name : std::wstring()) + L":";
}

std::wstring SwitchWord(const InterfacePtr<ITextAttrBoolean>& value)
{
    return value->Get() ? L"ON:" : L"OFF:";
}

// The attribute is asked for as IID_ITEXTATTRINT and handled as IIntData, as AddInt does when it
// creates one; the interface ID and the cast must change together. The result may be null, which
// the caller has to test.
InterfacePtr<IIntData> QueryRunInt(const VyAttributes& attribute, int32 position, uint32 attributeClass)
{
    return InterfacePtr<IIntData>(static_cast<IIntData*>(attribute.QueryRunAttributeAt(position, ClassID{attributeClass}, IID_ITEXTATTRINT)));
}

void AddInt(AttributeBossList& list, uint32 attributeClass, int32 value)
{
    InterfacePtr<IIntData> attribute(static_cast<IIntData*>(CreateObject(ClassID{attributeClass}, IID_ITEXTATTRINT)));
    // An attribute that cannot be created is left out, and the remaining fields are still applied.
    if (!attribute)
        return;
    attribute->Set(value);
    list.ApplyAttribute(attribute.get(), 0);
}

// Only -1 is left out; every other number, 0 included, is added as a UID.
void AddUIDUnlessNone(AttributeBossList& list, uint32 attributeClass, int32 value)
{
    if (value != kNoUID)
        VyAttrFields::Add<ITextAttrUID>(list, ClassID{attributeClass}, static_cast<UID>(value));
}

/** The fields after the tag, taken one by one. A number field that is missing or empty gives the
    last number read (0 before any); a missing text field the empty text. */
class FieldCursor
{
public:
    // Keeps a reference and no copy, so the vector must outlive the cursor.
    explicit FieldCursor(const std::vector<std::wstring>& fields) : fields_(fields) {}

    const std::wstring* Peek() const { return at_ < fields_.size() ? &fields_[at_] : nullptr; }
    // Stops at the end, so Peek then gives null and Rest an empty range, however often a reader
    // skips.
    void Skip() { at_ = std::min(at_ + 1, fields_.size()); }
    std::wstring Text()
    {
        const std::wstring* field = Peek();
        Skip();
        return field ? *field : std::wstring();
    }
    int32 Number()
    {
        // The fields 5, empty, 7 give 5, 5 and 7 in three calls. The cursor moves on in either
        // case, so an empty field still uses up its place.
        if (const std::wstring* field = Peek(); field != nullptr && !field->empty())
            last_ = VyAttrFields::ReadInt(*field);
        Skip();
        return last_;
    }
    /** The fields left, joined again by ":". */
    std::wstring Rest()
    {
        // A free text at the end may hold colons of its own, where the value was split as well;
        // joining the pieces puts them back.
        std::vector<std::wstring> rest(fields_.begin() + static_cast<std::ptrdiff_t>(at_), fields_.end());
        at_ = fields_.size();
        return VyAttrFields::Join(rest);
    }

private:
    const std::vector<std::wstring>& fields_;
    std::size_t at_ = 0;
    int32 last_ = 0;
};

}  // namespace

int BulletKindFromTag(const std::wstring& tag)
{
    if (tag == L"U")
        return 0;
    if (tag == L"F")
        return 1;
    // ApplyBullets asks only for U, F or G, so there this case stands for G.
    return 2;
}

bool IsInvisibleChar(char32_t codePoint)
{
    // The upper bound leaves the characters beyond U+FFFF visible: U+FFFE is invisible, U+10000 is
    // not.
    if (codePoint >= kLastInvisibleFrom && codePoint <= 0xFFFF)
        return true;
    return std::any_of(kInvisibleRanges.begin(), kInvisibleRanges.end(),
                       [codePoint](const auto& range) { return codePoint >= range.first && codePoint <= range.second; });
}

VyPBNAttr::VyPBNAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PBN") {}

bool VyPBNAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    InterfacePtr<IListStyle> listStyle(QueryListStyleAt(position));
    if (listStyle) {
        switch (listStyle->GetListType()) {
        case kNoList:
            Text() = L"none";
            break;
        case kBulletList:
            Text() = L"B:";
            // The result is not used. If the fields cannot be built the text stays at the bare B:,
            // which ApplyBullets takes as its bare case.
            WriteBullets(position, listStyle, Text());
            break;
        case kNumberedList:
            Text() = L"N:";
            WriteNumbering(position, listStyle, Text());
            break;
        // A list type without a text form leaves the text empty.
        default:
            break;
        }
    }
    return VyAttributes::Write(position, document, parent);
}

// Gathers the fields in a local string and appends them at the end, so an early return leaves the
// text as it was. Alignment 0, kind 0, code 8226, no character style, font style Regular, family
// 210 named Serif and no text after give L:U:8226:-1::Regular:210:Serif: as the result.
bool VyPBNAttr::WriteBullets(int32 position, InterfacePtr<IListStyle> listStyle, std::wstring& text) const
{
    IDataBase* db = GetDataBase(GetSourceRef().get());
    if (!listStyle || db == nullptr)
        return false;
    std::wstring fields = AlignmentField(listStyle->GetListAlignment());
    int32 kind = 0;
    int32 code = 0;
    listStyle->GetBulletChar(&kind, &code);
    const PMString fontStyle = listStyle->GetBulletFontStyle();
    const UID familyUID = listStyle->GetBulletFontFamily();
    // Looked up before the kind is tested, because the glyph field and the family name further
    // down both need it.
    const InterfacePtr<IFontFamily> family(UIDRef(db, familyUID), IID_IFONTFAMILY);
    if (kind == 0 || kind == 1) {
        fields += (kind == 0 ? L"U:" : L"F:") + VyAttrFields::IntText(code) + L":";
    } else if (kind == 2) {
        fields += L"G:";
        // A family or face that cannot be found (a font missing here) leaves the glyph field empty.
        const InterfacePtr<IPMFont> face(family ? family->QueryFace(fontStyle, kBulletFaceHinting) : nullptr);
        // The glyph ID belongs to the bullet's own face, so it has to be asked for with the face
        // found from this family and font style.
        const InterfacePtr<IGlyphUtils> glyphs(UtilsBoss::QueryUtils<IGlyphUtils>());
        if (face && glyphs)
            fields += VyAttrFields::IntText(glyphs->GetGlyphID(face.get(), code));
        fields += L":";
    }
    const UID charStyle = listStyle->GetCharStyle();
    const InterfacePtr<IStyleInfo> charStyleInfo(UIDRef(db, charStyle), IID_ISTYLEINFO);
    const std::wstring charStyleName = charStyleInfo ? charStyleInfo->GetName().GetWString() : std::wstring();
    NamedUIDFields(charStyle, charStyleInfo ? &charStyleName : nullptr, fields);
    fields += fontStyle.GetWString() + L":";
    const std::wstring familyName = family ? family->GetFamilyName().GetWString() : std::wstring();
    NamedUIDFields(familyUID, family ? &familyName : nullptr, fields);
    // The text after the bullet comes last and gets no closing colon; ApplyBullets takes
    // everything that remains with Rest, so this text may contain colons. Nothing may be written
    // behind it.
    const auto textAfter = QueryRunValue<ITextAttrString>(position, kTextAfterClass);
    text += fields + (textAfter ? textAfter->Get().GetWString() : std::wstring());
    return true;
}

// Works like WriteBullets, with a local string appended on success. Level 1, format 0x1A477,
// number text T, alignment 0, no character style, switches on and off around the value 3, no
// marker and the rendered number 3 give 1:107639:A:T:L:-1::ON:3:OFF::3: as the result.
bool VyPBNAttr::WriteNumbering(int32 position, InterfacePtr<IListStyle> listStyle, std::wstring& text) const
{
    IDataBase* db = GetDataBase(GetSourceRef().get());
    const InterfacePtr<ITextModel> model(GetSourceRef().get(), IID_ITEXTMODEL);
    if (!listStyle || db == nullptr || !model)
        return false;
    const auto level = QueryRunInt(*this, position, kListLevelClass);
    const auto numberText = QueryRunValue<ITextAttrString>(position, kNumberTextClass);
    const auto firstSwitch = QueryRunValue<ITextAttrBoolean>(position, kFirstSwitchClass);
    const auto secondSwitch = QueryRunValue<ITextAttrBoolean>(position, kSecondSwitchClass);
    const auto restart = QueryRunValue<ITextAttrBoolean>(position, kNumberingRestartClass);
    // These values come from the run attributes and not from the list style. The form has no way
    // to leave one out without shifting the fields behind it, so a missing one ends the method.
    if (!level || !numberText || !firstSwitch || !secondSwitch || !restart)
        return false;
    const ClassID format = listStyle->GetNumberingFormat();
    std::wstring fields = VyAttrFields::IntText(level->Get()) + L":" + VyAttrFields::IntText(static_cast<int32>(format.Get())) + L":" +
                          FormatTag(format) + numberText->Get().GetWString() + L":" + AlignmentField(listStyle->GetListAlignment());
    const UID charStyle = listStyle->GetCharStyle();
    const InterfacePtr<IStyleInfo> charStyleInfo(UIDRef(db, charStyle), IID_ISTYLEINFO);
    const std::wstring charStyleName = charStyleInfo ? charStyleInfo->GetName().GetWString() : std::wstring();
    NamedUIDFields(charStyle, charStyleInfo ? &charStyleName : nullptr, fields);
    fields += SwitchWord(firstSwitch) + VyAttrFields::IntText(listStyle->GetNumberingValue()) + L":" + SwitchWord(secondSwitch);

    // Which configured list style the paragraph style belongs to.
    const std::wstring styleName = VyPStyleNameAttr::StyleNameAt(GetSourceRef().get(), position);
    // The names are compared as prefixes, the numbering name first, so a style name that begins
    // with both is marked N. A style that matches neither gets an empty marker, which
    // ApplyNumbering takes as no configured style.
    const ZelLoginData& login = ZelLoginData::GetInstance();
    if (styleName.starts_with(login.GetNumberingStyleName()))
        fields += L"N:";
    else if (styleName.starts_with(login.GetBulletStyleName()))
        fields += L"B:";
    else
        fields += L":";

    // The rendered number, less one character for each invisible character it would cover.
    const InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
    const InterfacePtr<ITextScanner> scanner(QueryScanner());
    PMString number;
    int32 count = 0;
    // The count returned with the number sets how far the text is searched below.
    if (!utils || !scanner || !utils->GetListNumber(scanner.get(), position, &number, &count))
        return false;
    // A negative count is taken as 0 and the end is held to the length of the model, so no code
    // point behind the text is read. The end is fixed before the loop, so lowering the count does
    // not shorten the search.
    const int32 end = std::min(position + std::max(count, 0), model->TotalLength());
    for (int32 at = position; at < end; ++at)
        if (count > 0 && IsInvisibleChar(model->GetCodePoint(at)))
            --count;
    const std::wstring rendered = number.GetWString();
    // What remains of the count is cut from the end of the number: 5 rendered characters and a
    // count of 3 with one invisible character in the range keep 5 - 2 = 3. The floor at 0 covers a
    // count larger than the number.
    const auto kept = static_cast<std::size_t>(std::max<int32>(static_cast<int32>(rendered.size()) - count, 0));
    fields += rendered.substr(0, kept) + L":";
    text += fields;
    return true;
}

bool VyPBNAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    const std::vector<std::wstring> fields = VyAttrFields::Split(GetValue());
    const std::wstring tag = fields.empty() ? std::wstring() : fields.front();
    // An empty vector has no first field to step over, so the case is told apart before begin() +
    // 1 is formed.
    const std::vector<std::wstring> rest(fields.empty() ? fields.end() : fields.begin() + 1, fields.end());
    // Stays in force for every tag but B and N, so none and an empty value both apply as no list.
    int32 listType = kNoList;
    if (tag == L"B") {
        ApplyBullets(list, rest);
        listType = kBulletList;
    } else if (tag == L"N") {
        ApplyNumbering(list, rest);
        listType = kNumberedList;
    }
    // Reached only if the number fields could be read; an exception from one of them leaves the
    // list with the attributes added so far and without a type.
    VyAttrFields::Add<ITextAttrListType>(*list, ClassID{kListTypeClass}, listType);
    return true;
}

void VyPBNAttr::ApplyBullets(std::shared_ptr<AttributeBossList> list, const std::vector<std::wstring>& fields) const
{
    using VyAttrFields::Add;
    FieldCursor cursor(fields);
    // Also true for no fields at all, so a value of B with or without its colon counts as bare.
    const bool bare = std::all_of(fields.begin(), fields.end(), [](const std::wstring& field) { return field.empty(); });
    if (bare) {
        // The tag alone: a glyph bullet of code 0 with no style, family or text.
        Add<ITextAttrBulletChar>(*list, ClassID{kBulletCharClass}, BulletChar{2, 0});
        // Moves the cursor to the end, so the shared steps below read 0 for both UIDs and empty
        // texts.
        cursor.Rest();
    } else {
        if (const std::wstring* field = cursor.Peek(); field != nullptr && IsAlignmentField(*field))
            cursor.Skip();
        // Without a kind letter no bullet character is added, and the same field is read as the
        // character style's UID.
        if (const std::wstring* field = cursor.Peek(); field != nullptr && (*field == L"U" || *field == L"F" || *field == L"G")) {
            // Taken in a statement of its own, because reading the kind and reading the code both
            // move the cursor.
            const int kind = BulletKindFromTag(cursor.Text());
            Add<ITextAttrBulletChar>(*list, ClassID{kBulletCharClass}, BulletChar{kind, cursor.Number()});
        }
    }
    AddUIDUnlessNone(*list, kBulletCharStyleClass, cursor.Number());
    cursor.Skip();  // the character style's name
    Add<ITextAttrFontStyle>(*list, ClassID{kBulletFontStyleClass}, PMString(cursor.Text()));
    AddUIDUnlessNone(*list, kBulletFontFamilyClass, cursor.Number());
    cursor.Skip();  // the family's name
    Add<ITextAttrString>(*list, ClassID{kTextAfterClass}, PMString(cursor.Rest()));
}

// Reads the fields in the order WriteNumbering writes them, up to the marker. The rendered number
// behind the marker is not read.
void VyPBNAttr::ApplyNumbering(std::shared_ptr<AttributeBossList> list, const std::vector<std::wstring>& fields) const
{
    using VyAttrFields::Add;
    FieldCursor cursor(fields);
    // Kept in a variable because the style look-up at the end needs it again.
    const int32 level = cursor.Number();
    AddInt(*list, kListLevelClass, level);
    Add<ITextAttrClassIDRef>(*list, ClassID{kNumberingFormatClass}, ClassID{static_cast<uint32>(cursor.Number())});
    cursor.Skip();  // the format's tag
    Add<ITextAttrString>(*list, ClassID{kNumberTextClass}, PMString(cursor.Text()));
    if (const std::wstring* field = cursor.Peek(); field != nullptr && IsAlignmentField(*field))
        cursor.Skip();
    AddUIDUnlessNone(*list, kNumberingCharStyleClass, cursor.Number());
    cursor.Skip();  // the character style's name
    // Only the exact word ON sets a switch; OFF, an empty field and a missing one clear it.
    Add<ITextAttrBoolean>(*list, ClassID{kFirstSwitchClass}, cursor.Text() == L"ON" ? kTrue : kFalse);
    AddInt(*list, kNumberingIntegerClass, cursor.Number());
    Add<ITextAttrBoolean>(*list, ClassID{kSecondSwitchClass}, cursor.Text() == L"ON" ? kTrue : kFalse);

    // A marked value takes the attributes of the configured list style of its level.
    const std::wstring marker = cursor.Text();
    const ZelLoginData& login = ZelLoginData::GetInstance();
    const std::wstring styleName = marker == L"N" ? login.GetNumberingStyleName() : marker == L"B" ? login.GetBulletStyleName() : std::wstring();
    IDocument* document = GetDocument();
    // A value without a marker is complete here, with the attributes of its own fields.
    if (styleName.empty() || document == nullptr)
        return;
    const UIDRef workspace = document->GetDocWorkSpace();
    const InterfacePtr<IPMUnknown> styles(workspace, IID_IPARASTYLEGROUPMANAGER);
    const UID style = FindStyleByName(styles.get(), styleName, level);
    const InterfacePtr<IStyleAttributes> attributes(UIDRef(workspace.GetDataBase(), style), IID_ISTYLEATTRIBUTES);
    // The style's attributes follow those of the fields. A style that is not found adds nothing,
    // and the attributes already in the list stay.
    if (style != kInvalidUID && attributes)
        list->ApplyAttributes(attributes->GetAttributes().get());
}
