/*
 * Lets tests build a table in a real document, apply attributes to its scopes and compare what was
 * stored with plain strings. A TableDocument creates the swatches, story and table in its
 * constructor. Tests then change the table through Commands() and read it back through the Store()
 * lists, which Contents turns into one line per attribute. Swatch UIDs are known only at run time,
 * so expected text is written with placeholders that Fill replaces before the comparison. ListOf
 * and Attr build the attribute lists that serve as input.
 */
#pragma once
// A document with a story holding a table, the attribute lists of its scopes as text, and a sink
// collecting the instructions that table and cell attributes write.

#include "InstructionCollector.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/tables/detail/TableAttrStore.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace table_attribute_fixture {

using Instructions = InstructionCollector::Instructions;
using Sink = InstructionCollector;

/** "class=value" per attribute of the list, in list order (hexadecimal class, upper case). */
inline std::vector<std::string> Contents(const hs::AttributeBossList* list)
{
    using namespace hs;
    std::vector<std::string> out;
    // A null list gives an empty result, the same as a list without attributes.
    for (int32 i = 0; list != nullptr && i < list->CountBosses(); ++i) {
        // The value interface an attribute answers to decides its notation, and the first match
        // wins. An int32 of 7 reads "#7" while an enum of 7 reads "7", so the two can't be
        // confused; an attribute that answers to none of the interfaces tried keeps "?".
        const auto query = [&](PMIID iid) { return InterfacePtr<IPMUnknown>(list->QueryBossN(i, iid)); };
        std::wstring value = L"?";
        if (auto r = query(IID_ITABLEATTRREALNUMBER))
            value = VyAttrFields::RealText(static_cast<ITableAttrRealNumber*>(r.get())->Get());
        else if (auto e = query(IID_ITABLEATTRENUM))
            value = VyAttrFields::IntText(static_cast<ITableAttrEnum*>(e.get())->Get());
        else if (auto n = query(IID_ITABLEATTRINT32))
            value = L"#" + VyAttrFields::IntText(static_cast<ITableAttrInt32*>(n.get())->Get());
        else if (auto f = query(IID_ITABLEATTRBOOLEAN))
            value = static_cast<ITableAttrBoolean*>(f.get())->Get() ? L"true" : L"false";
        else if (auto p = query(IID_ITABLEATTRINTPAIR)) {
            const IntPair pair = static_cast<ITableAttrIntPair*>(p.get())->Get();
            value = L"(" + VyAttrFields::IntText(pair.first) + L"," + VyAttrFields::IntText(pair.second) + L")";
        } else if (auto u = query(IID_ITABLEATTRUID))
            value = L"uid" + std::to_wstring(static_cast<ITableAttrUID*>(u.get())->Get());
        else if (auto g = query(IID_ITABLEATTRGRADIENT)) {
            const GradientGeometry geometry = static_cast<ITableAttrGradient*>(g.get())->Get();
            value = L"<" + VyAttrFields::RealText(geometry.x) + L"," + VyAttrFields::RealText(geometry.y);
            // The point comes first and the remaining numbers follow in stored order, all in one
            // pair of angle brackets.
            for (const PMReal v : geometry.values)
                value += L"," + VyAttrFields::RealText(v);
            value += L">";
        }
        // Eight hexadecimal digits, the equals sign and the terminator need 10 bytes, so 16 are
        // enough for a 32-bit class.
        char cls[16];
        std::snprintf(cls, sizeof cls, "%X=", static_cast<unsigned>(list->GetClassN(i).Get()));
        // Characters are narrowed one by one, which keeps the text intact only while it is ASCII.
        // Class 0xB655 with the pair 3 and 4 gives "B655=(3,4)".
        out.push_back(cls + std::string(value.begin(), value.end()));
    }
    return out;
}

/** A document (the owner's context) with a story holding a table of rows x columns, and a red
    and a blue swatch. */
class TableDocument
{
public:
    // With blueFirst the swatches are added in the opposite order, so a test can use documents
    // whose swatches were not created in the same sequence.
    TableDocument(hs::int32 rows, hs::int32 columns, bool blueFirst = false)
        : text_(doc_), document_(doc_.GetDocument(), hs::IID_IDOCUMENT), owner_(document_.get())
    {
        if (blueFirst)
            blue_ = doc_.AddSwatch("Blue", 5, {0, 0, 1});
        red_ = doc_.AddSwatch("Red", 5, {1, 0, 0});
        if (!blueFirst)
            blue_ = doc_.AddSwatch("Blue", 5, {0, 0, 1});
        story_ = text_.AddStory("ab");
        // Index 1 puts the table between the "a" and the "b" of the story.
        table_ = text_.AddTable(story_, 1, rows, columns);
    }

    hs::InterfacePtr<hs::ITableModel> Table() const
    {
        return hs::InterfacePtr<hs::ITableModel>(hs::UIDRef(doc_.GetDataBase(), table_), hs::IID_ITABLEMODEL);
    }
    hs::InterfacePtr<hs::ITableCommands> Commands() const
    {
        return hs::InterfacePtr<hs::ITableCommands>(Table().get(), hs::IID_ITABLECOMMANDS);
    }
    hs::InterfacePtr<hs::tables::ITableAttrStore> Store() const
    {
        return hs::InterfacePtr<hs::tables::ITableAttrStore>(Table().get(), hs::IID_ITABLEATTRSTORE);
    }
    /** What was applied to the scope, as Contents gives it. */
    std::vector<std::string> CellContents(hs::int32 row, hs::int32 col) const { return Contents(Store()->GetCell({row, col})); }
    std::vector<std::string> RowContents(hs::int32 row) const { return Contents(Store()->GetRow(row)); }
    std::vector<std::string> ColumnContents(hs::int32 col) const { return Contents(Store()->GetColumn(col)); }
    // The table's list comes by reference, hence the address, while the other scopes hand over a
    // pointer. The temporary from Store() lives until the full expression ends, so Contents has
    // copied everything into strings before it is released.
    std::vector<std::string> TableContents() const { return Contents(&Store()->GetTable()); }

    hs::DocBuilder& Builder() { return doc_; }
    VyStyle& Owner() { return owner_; }
    hs::UID Red() const { return red_; }
    hs::UID Blue() const { return blue_; }

private:
    // Members are initialised in this order, and it matters: text_ and document_ are made from
    // doc_, and owner_ from document_. Destruction runs the other way, so doc_ goes last.
    hs::DocBuilder doc_;
    hs::TextBuilder text_;
    hs::InterfacePtr<hs::IDocument> document_;
    VyStyle owner_;
    hs::UID red_ = hs::kInvalidUID;
    hs::UID blue_ = hs::kInvalidUID;
    hs::UID story_ = hs::kInvalidUID;
    hs::UID table_ = hs::kInvalidUID;
};

/** A list of attributes made with StyleBuilder::Attribute. */
inline hs::AttributeBossList ListOf(const std::vector<hs::InterfacePtr<hs::IPMUnknown>>& attributes)
{
    hs::AttributeBossList list;
    for (const auto& attribute : attributes)
        list.ApplyAttribute(attribute.get());
    return list;
}

// The interface has to be named in the call, because it can't be deduced from its nested
// ValueType.
template <class I>
hs::InterfacePtr<hs::IPMUnknown> Attr(hs::uint32 attributeClass, const typename I::ValueType& value)
{
    return hs::StyleBuilder::Attribute<I>(attributeClass, value);
}

/** Replaces every "{red}" and "{blue}" by the swatch's UID. */
inline std::wstring Fill(std::wstring text, hs::UID red, hs::UID blue)
{
    // Each search starts again at the beginning, so repeated placeholders are all replaced. It
    // ends because the inserted digits never contain a placeholder. With red as 12,
    // "B654=uid{red}" becomes "B654=uid12", the form Contents writes.
    for (const auto& [name, uid] : {std::pair{std::wstring(L"{red}"), red}, std::pair{std::wstring(L"{blue}"), blue}})
        for (std::size_t at; (at = text.find(name)) != std::wstring::npos;)
            text.replace(at, name.size(), std::to_wstring(uid));
    return text;
}

// Works on its own copy of the lines, widening each for the overload above and narrowing the
// result again, so the lines should be ASCII.
inline std::vector<std::string> Fill(std::vector<std::string> lines, hs::UID red, hs::UID blue)
{
    for (std::string& line : lines) {
        const std::wstring filled = Fill(std::wstring(line.begin(), line.end()), red, blue);
        line.assign(filled.begin(), filled.end());
    }
    return lines;
}

}  // namespace table_attribute_fixture
