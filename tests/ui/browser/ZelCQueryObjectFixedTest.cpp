// The fixed query catalogues: every row (id, label, field kind, key group or list kind), the
// catalogue names and kinds, and what the field kinds answer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/browser/ZelCQueryFieldChoice.h"
#include "ui/browser/ZelCQueryFieldKey.h"
#include "ui/browser/ZelCQueryObjectBinary.h"
#include "ui/browser/ZelCQueryObjectDepartment.h"
#include "ui/browser/ZelCQueryObjectDocument.h"
#include "ui/browser/ZelCQueryObjectEi.h"
#include "ui/browser/ZelCQueryObjectFolder.h"
#include "ui/browser/ZelCQueryObjectInstPub.h"
#include "ui/browser/ZelCQueryObjectInstanceGroup.h"
#include "ui/browser/ZelCQueryObjectLibrary.h"
#include "ui/browser/ZelCQueryObjectObjFunc.h"
#include "ui/browser/ZelCQueryObjectPage.h"
#include "ui/browser/ZelCQueryObjectPageADelete.h"
#include "ui/browser/ZelCQueryObjectPublication.h"
#include "ui/browser/ZelCQueryObjectTask.h"
#include "ui/browser/ZelCQueryObjectUser.h"

namespace
{

// One expected catalogue: the kind, subkey and name the object must report, a factory for it and
// its rows as text. The factory lets classes with different constructors share one test, such as
// the one that takes a name and a subkey. Describe turns the real fields into the same notation,
// so a wrong, missing or extra row shows up as a plain text difference.
struct FixedCatalogue
{
    int kind;
    int subkey;
    const wchar_t* name;
    std::function<std::unique_ptr<ZelCQueryObject>()> make;
    /// "id label kind|..." by ascending id; kind: k<key group>, c<list kind>, s, i, b, d.
    const char* rows;
};

/// The rows of a catalogue in the table's notation; the type code must fit the field's class.
std::string Describe(const ZelCQueryObject& object)
{
    // A letter's position is its type code: s is 0, i is 1, c is 2, b is 3 and d is 4.
    const std::string codes = "sicbd";
    std::string text;
    for (const auto& [id, field] : object.GetFields())
    {
        // The container's key and the field's own id are stored separately and must agree, since
        // the text below is built from the key.
        EXPECT_EQ(id, field->GetId());
        std::string kind;
        int type = 0;
        // The class is tested before the type code because a key field has code 1, the same as a
        // plain integer. Judged by the code alone, \"1 ID k0\" would come out as \"1 ID i\" and
        // the key group would be lost.
        if (const auto* key = dynamic_cast<const ZelCQueryFieldKey*>(field.get()))
        {
            kind = "k" + std::to_string(key->GetKeyGroup());
            type = 1;
        }
        else if (const auto* choice = dynamic_cast<const ZelCQueryFieldChoice*>(field.get()))
        {
            // The notation has no place for a list id, so it is checked here: the fixed catalogues
            // use 0 throughout.
            EXPECT_EQ(0, choice->GetListId());
            kind = "c" + std::to_string(choice->GetListKind());
            type = 2;
        }
        else
        {
            // For a code outside 0 to 4, at() throws and the test fails instead of reading past
            // the string. A plain field with code 2 would give a bare \"c\" without a list kind,
            // which matches no row of the tables.
            kind = std::string(1, codes.at(static_cast<std::size_t>(field->GetType())));
            type = static_cast<int>(codes.find(kind[0]));
        }
        // Has force for key and choice fields, which must report 1 and 2. For a plain field the
        // expected code was just derived from the reported one, so there the comparison of the
        // text does the checking.
        EXPECT_EQ(type, field->GetType()) << id;
        std::string label;
        // Narrows character by character, which is enough because the labels in the tables are
        // plain ASCII.
        for (wchar_t c : field->GetName())
            label += static_cast<char>(c);
        // The separator goes in front of each row but the first, so two fields give \"1 ID k0|2
        // Name s\" with no bar at the end.
        text += (text.empty() ? "" : "|") + std::to_string(id) + " " + label + " " + kind;
    }
    return text;
}

class FixedCatalogueTest : public ::testing::TestWithParam<FixedCatalogue>
{
};

// Builds a fresh object for each parameter. The rows are compared as one string, so the ids,
// labels, kinds and their order must all match exactly.
TEST_P(FixedCatalogueTest, HoldsTheTableRows)
{
    const FixedCatalogue& expected = GetParam();
    const std::unique_ptr<ZelCQueryObject> object = expected.make();
    EXPECT_EQ(expected.kind, object->GetKind());
    EXPECT_EQ(expected.subkey, object->GetSubkey());
    EXPECT_EQ(expected.name, object->GetName());
    EXPECT_EQ(expected.rows, Describe(*object));
    // 99 is in none of the tables, whose highest id is 24; an unknown id must give null.
    EXPECT_EQ(nullptr, object->FindField(99));
}

// Ids may have gaps, which are part of the expectation: kind 3 goes from 11 to 23 and kind 5 from
// 21 to 24. Kinds 5 and 11 look alike but differ in field 3, a choice (c18) in one and an integer
// in the other. The test names are made from the kind alone and must be unique, so a second
// catalogue of the same kind, for example kind 4 with another subkey, would need a name that
// includes the subkey.
INSTANTIATE_TEST_SUITE_P(
    EveryCatalogue, FixedCatalogueTest,
    ::testing::Values(
        FixedCatalogue{1, 0, L"Root publication", [] { return std::make_unique<ZelCQueryObjectPublication>(); },
                       "1 ID k0|2 Name s|3 Structural configuration ID i"},
        FixedCatalogue{2, 0, L"Instance Group", [] { return std::make_unique<ZelCQueryObjectInstanceGroup>(); },
                       "1 ID k0|2 Publication ID k3|3 Name s|4 Date d|5 Is a template b|6 Stage c0|7 Final date d|8 Indicative priority i"},
        FixedCatalogue{3, 0, L"Publication instance", [] { return std::make_unique<ZelCQueryObjectInstPub>(); },
                       "1 ID k0|2 Name s|3 Identity code s|4 Observations s|5 Stage c1|6 Instance ID i|7 Indicative priority i|8 Transformation c2|9 XML schema c3|10 Content i|11 Flat plan type c4|23 Create user c9"},
        FixedCatalogue{4, 9, L"Types", [] { return std::make_unique<ZelCQueryObjectObjFunc>(L"Types", 9); },
                       "1 ID k0|2 Name s|3 Class c5|4 Observations s|5 Object ID i|6 Color i|7 Publication instance ID i|8 Stage c6|9 Indicative priority i|10 Parent i|11 Level i|12 Structural configuration ID i|13 XML schema c3|14 Content i|15 Contents sequence i"},
        FixedCatalogue{5, 0, L"Pages", [] { return std::make_unique<ZelCQueryObjectPage>(); },
                       "1 ID k1|2 Zel number i|3 Number of inks c18|4 Name s|5 Observations s|6 Page location s|7 H. modules i|8 V. modules i|9 Template i|10 Publication instance i|11 Order i|12 V. gutter i|13 H. gutter i|14 Stage c7|15 Document ID k2|16 Folder ID i|17 Indicative priority i|18 ID of user who checked it out i|19 Last check in date d|20 Folio data s|21 Modified page b|24 PDF Valid b"},
        FixedCatalogue{6, 0, L"Information entity", [] { return std::make_unique<ZelCQueryObjectEi>(); },
                       "1 ID k0|2 Name s|3 Stage c8|4 Checked out layout by c9|5 Observations s|6 Class c10|7 Publication instance k3|8 Flow i|9 Session i|10 Last check in date d|11 Created by c9|12 Creation date d|13 Function object i|14 Page i|15 XML schema c3|16 Content i|17 Contents sequence i|18 Document k2|21 Checked out content by c9"},
        FixedCatalogue{7, 0, L"Documents", [] { return std::make_unique<ZelCQueryObjectDocument>(); },
                       "1 ID i|2 Name s"},
        FixedCatalogue{8, 0, L"Library", [] { return std::make_unique<ZelCQueryObjectLibrary>(); },
                       "1 ID k0|2 Name s"},
        FixedCatalogue{10, 0, L"Folder", [] { return std::make_unique<ZelCQueryObjectFolder>(); },
                       "1 ID i|2 Name s"},
        FixedCatalogue{11, 0, L"Forward pages", [] { return std::make_unique<ZelCQueryObjectPageADelete>(); },
                       "1 ID k1|2 Zel number i|3 Number of inks i|4 Name s|5 Observations s|6 Page location s|7 H. modules i|8 V. modules i|9 Template i|10 Publication instance i|11 Order i|12 V. gutter i|13 H. gutter i|14 Stage c7|15 Document ID k2|16 Folder ID i|17 Indicative priority i|18 ID of user who checked it out i|19 Last check in date d|20 Folio data s|21 Modified page b|24 PDF Valid b"},
        FixedCatalogue{12, 0, L"Task", [] { return std::make_unique<ZelCQueryObjectTask>(); },
                       "1 ID k0|2 Action c11|3 User c9|4 Group c12|5 Assigner c9|6 Name s|7 Observation s|8 Wanted initial date d|9 Final date d|10 Realization percent i|11 Real priority i|12 Initial date d|13 Final date d|14 Assignation date d|15 Reception date d|16 Confirmation date d|17 Acceptation or rejection date d|18 Name extension s|19 Name extension s|20 Is obsolete b|21 Accepted c16|22 Instance publication i|23 User observation b"},
        FixedCatalogue{13, 0, L"User", [] { return std::make_unique<ZelCQueryObjectUser>(); },
                       "1 ID c9|2 Login s|3 Name s"},
        FixedCatalogue{14, 0, L"Departments", [] { return std::make_unique<ZelCQueryObjectDepartment>(); },
                       "1 ID k0|2 Name s"},
        FixedCatalogue{16, 0, L"Binaries", [] { return std::make_unique<ZelCQueryObjectBinary>(); },
                       "1 ID k0|2 Name s|3 Checked out by c9|4 File type c13|5 Current version i|6 Stage c17"}),
    [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

} // namespace
