// The sheets of publications, instance groups, publication instances and function objects: each
// row an item and the privileges granted, each expectation the ordered properties with their
// labels, types, values, choices and editability.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/properties/sheets/SheetTestSupport.h"
#include "ui/properties/sheets/ZelObjectPropertyGroupInstance.h"
#include "ui/properties/sheets/ZelObjectPropertyPublication.h"
#include "ui/properties/sheets/ZelObjectPropertyPublicationInstance.h"
#include "ui/properties/sheets/ZelObjectPropertyRealFunctionObject.h"

namespace structure_sheet_test {

using namespace sheet_test;

constexpr int kDaily = kTypeOneUnit; // a CE with every list
constexpr int kMagazine = kOtherUnit; // a CE without instance-group and publication-instance stages
// The items carry this number and the granted privileges repeat it as their third part, after the
// privilege and the CE. A privilege counts for an item only when both parts match, so changing it
// in one place alone would turn "edit" lines into "read".
constexpr int kGroupScope = 8;  // the privilege group of the items below

// All the lists that the sheets ask for are prepared once in SetUp, so the tests below only build
// items and privileges. The expected choices in those tests depend on these rows, and a change
// here has to be carried over to them.
class StructureSheetTest : public SheetTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function, and this one would go on
        // with a server that may not be ready. The macro makes it stop here as well.
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        // Builds a script that answers the given rows for the daily CE and an empty list for any
        // other. The rows are captured by value because the script runs later, when a sheet asks
        // for its list and the vector passed in here is long gone.
        const auto perUnit = [](std::vector<SimValue> dailyRows) {
            return [dailyRows](const SimRequest& request) {
                const bool daily = request.params->items.at(0).number == kDaily;
                return ListAnswer(daily ? dailyRows : std::vector<SimValue>{});
            };
        };
        server_.SetScript(kGetGIStages, perUnit({ValueRow({I(41), S(L"Abierto"), I(0), I(0), B(false)}),
                                                 ValueRow({I(42), S(L"Cerrado"), I(0), I(0), B(false)})}));
        server_.SetScript(kGetIPStages, perUnit({ValueRow({I(31), S(L"Abierta"), I(0), I(0)})}));
        // The last value of each stage is the object type it belongs to: 51 and 53 are for type 3,
        // and 52 is for type 4. The classes below follow the same pattern with 61 and 62. The
        // server answers them all, so leaving out those of other types is up to the sheet.
        server_.SetScript(kGetObjFuncStages,
                          perUnit({ValueRow({I(51), S(L"Uno"), I(0), I(0), B(false), B(false), I(3)}),
                                   ValueRow({I(52), S(L"Dos"), I(0), I(0), B(false), B(false), I(4)}),
                                   ValueRow({I(53), S(L"Tres"), I(0), I(0), B(false), B(false), I(3)})}));
        // Noticia (2) is answered before Breve (1), while the tests expect 1=Breve,2=Noticia, so
        // the schemas must be sorted by the client.
        server_.SetAnswer(kSchemas, ListAnswer({ValueRow({I(2), S(L"Noticia"), I(0), B(false), I(0)}),
                                                   ValueRow({I(1), S(L"Breve"), I(0), B(false), I(0)})}));
        server_.SetAnswer(kGetObjFuncClasses, ListAnswer({ValueRow({I(61), S(L"Clase tres"), I(3)}),
                                                          ValueRow({I(62), S(L"Clase cuatro"), I(4)})}));
        server_.SetAnswer(kGetDocNames, ListAnswer({ValueRow({I(11), S(L"Pdf A"), S(L""), B(false), I(1)}),
                                                    ValueRow({I(12), S(L"Pdf B"), S(L""), B(false), I(1)})}));
        // This is the only user known to the tests, number 6 with the login bea and the name Bea.
        // A closing user of 6 must be shown as Bea, and a number not found here as an empty text.
        server_.SetAnswer(kGetUsers, FlatAnswer({ValueRow({I(13), I(6), S(L""), S(L"bea"), S(L"Bea")})}));
        server_.SetAnswer(kGetDummyLayouts, FlatAnswer({ValueRow({I(1), S(L"Maqueta"), I(0), I(0), I(0)})}));
    }
};

TEST_F(StructureSheetTest, PublicationsAndInstanceGroups)
{
    const ZelObjectPropertyPublication publications;
    const ZelObjectPropertyGroupInstance groups;
    ZelItem* daily = Item(SimServerRow::ServerObject(1, 1).Text(4, L"Diario").Int(3, kDaily).Text(6, L"estilos.indd").Text(7, L"DI"));
    // Every group has stage 41, the magazine's too, so a missing Stage line there comes from the
    // empty stage list of its CE and not from the row. The manual flag is passed in because it
    // decides whether the copy number can be edited.
    const auto groupRow = [](int id, int ce, bool manual) {
        return SimServerRow::ServerObject(2, id)
            .Text(5, L"Semana")
            .Int(4, ce)
            .Int(3, kGroupScope)
            .Int(6, 41)
            .Date(8, "2024-05-06")
            .Date(11, "2024-05-12")
            .Bool(9, true)
            .Int(15, 2)
            .Bool(16, manual)
            .Text(18, L"grupo.indd");
    };
    ZelItem* group = Item(groupRow(21, kDaily, false));
    ZelItem* numbered = Item(groupRow(22, kDaily, true));
    ZelItem* magazineGroup = Item(groupRow(23, kMagazine, true));
    // 1007 is granted for no particular CE or group, with zeros, while the other three hold only
    // for the daily CE and the group of the items. That makes this same set useful for the
    // magazine group, where just 1007 still counts.
    const std::set<GrantedPrivilege> groupRights{{1007, 0, 0}, {19, kDaily, kGroupScope}, {1106, kDaily, kGroupScope},
                                      {1107, kDaily, kGroupScope}};
    // Template and Styles doc are "read" in every case, while the name and the dates are "edit",
    // as each group case grants 1007. Only the manual numbering, the copy number and the presence
    // of the stage vary.
    const auto groupLines = [](int id, const char* manualRight, const char* copyRight, const char* manual,
                               bool withStage) {
        std::vector<std::string> lines{
            fmt::format("InstanceGroup.ItemId | ID | 2 | {} |  | read", id), "InstanceGroup.ItemName | Name | 1 | Semana |  | edit",
            "InstanceGroup.WIDate | Wanted initial date | 4 | 2024-05-06 |  | edit",
            "InstanceGroup.WFDate | Wanted final date | 4 | 2024-05-12 |  | edit"};
        if (withStage)
            lines.push_back("InstanceGroup.Stage | Stage | 7 | 41 | 41=Abierto,42=Cerrado | edit");
        lines.push_back("InstanceGroup.Template | Template | 5 | 1 |  | read");
        lines.push_back(
            fmt::format("InstanceGroup.ManualNumeration | Manual Numeration | 5 | {} |  | {}", manual, manualRight));
        lines.push_back(fmt::format("InstanceGroup.CopyNumber | Copy Number | 2 | 2 |  | {}", copyRight));
        lines.push_back("InstanceGroup.DocStylesName | Styles doc | 1 | grupo.indd |  | read");
        return lines;
    };

    // Groups 21 and 22 are checked with the same privileges and differ only in their manual flag,
    // so the change of Copy Number from "read" to "edit" can come from nothing else. In the last
    // two rows the magazine group keeps its flag on, and there the CE of the privileges decides:
    // with 1106 and 1107 for the magazine both numbering lines are "edit", with those of the daily
    // both are "read".
    Check({
        {"publication with 1007", editor_, &publications, daily,
         {"Publication.ItemId | ID | 2 | 1 |  | read", "Publication.ItemName | Name | 1 | Diario |  | edit",
          "Publication.DocStylesName | Styles doc | 1 | estilos.indd |  | read",
          "Publication.ShortName | Short name | 1 | DI |  | edit"}},
        {"publication without 1007", {}, &publications, daily,
         {"Publication.ItemId | ID | 2 | 1 |  | read", "Publication.ItemName | Name | 1 | Diario |  | read",
          "Publication.DocStylesName | Styles doc | 1 | estilos.indd |  | read",
          "Publication.ShortName | Short name | 1 | DI |  | read"}},
        {"copy number read-only with manual numbering off", groupRights, &groups, group, groupLines(21, "edit", "read", "0", true)},
        {"copy number with manual numbering on", groupRights, &groups, numbered, groupLines(22, "edit", "edit", "1", true)},
        {"another sheet's kind", editor_, &publications, group, {}},
        {"a CE without instance-group stages has no Stage",
         {{1007, 0, 0}, {1106, kMagazine, kGroupScope}, {1107, kMagazine, kGroupScope}}, &groups, magazineGroup,
         groupLines(23, "edit", "edit", "1", false)},
        {"privileges of another CE do not count", groupRights, &groups, magazineGroup,
         groupLines(23, "read", "read", "1", false)},
    });
    EXPECT_EQ(groups.GetTitle(), L"Group Instance");
}

TEST_F(StructureSheetTest, PublicationInstances)
{
    const ZelObjectPropertyPublicationInstance instances;
    // The channels are given as 7 and then 3, but the sheet is expected to show Channel3 before
    // Channel7. Each one becomes a yes/no property of its own, with its number in the id and its
    // name in the label.
    const auto instanceRow = [](int id, int ce, int closedBy) {
        return SimServerRow::ServerObject(3, id)
            .Text(4, L"Edición 1")
            .Text(2, L"notas")
            .Int(9, ce)
            .Int(8, kGroupScope)
            .Int(5, 31)
            .Int(13, 2)
            .Int(19, 12)
            .Int(20, 0)
            .Text(10, L"ED1")
            .Int(17, 1)
            .Text(22, L"ed.indd")
            .Date(24, "2024-05-07")
            .Int(25, closedBy)
            .Bool(26, true)
            .Bool(29, false)
            .Double(30, 12.5)
            .Int(31, 2)
            .Bool(33, true)
            .Int(34, 1)
            .Rows(16, {AuxValue(12, L"Tirada", ZelProperty::IntegerType, true, true, I(5000))})
            .Rows(27, {Channel(7, L"Web", true), Channel(3, L"Papel", false)});
    };
    // The two editions differ in CE and closing user: 6 is in the list of users, 99 is not. The
    // magazine has no publication-instance stages, so its Stage line must be missing although the
    // row holds stage 31.
    ZelItem* edition = Item(instanceRow(31, kDaily, 6));
    ZelItem* magazineEdition = Item(instanceRow(32, kMagazine, 99));
    // Lines that take the right variable need a privilege for the CE and group of the edition as
    // well as 1007, and all of them open together when all is true. The lines written with a fixed
    // "edit" need 1007 only, and those with a fixed "read" never open.
    const auto lines = [](int id, bool all, bool withStage, const char* closedBy) {
        const char* right = all ? "edit" : "read";
        std::vector<std::string> result{
            fmt::format("InstancePub.ItemId | ID | 2 | {} |  | read", id),
            "InstancePub.ItemName | Name | 1 | Edición 1 |  | edit",
            "InstancePub.Observations | Observations | 1 | notas |  | edit",
            "InstancePub.AuxData12_12 | Tirada | 2 | 5000 |  | edit",
            fmt::format("InstancePub.Channel3 | Channel Papel | 5 | 0 |  | {}", right),
            fmt::format("InstancePub.Channel7 | Channel Web | 5 | 1 |  | {}", right)};
        if (withStage)
            result.push_back(fmt::format("InstancePub.Stage | Stage | 7 | 31 | 31=Abierta | {}", right));
        // Every element is written as a std::string because fmt::format returns one and a braced
        // list in a for loop must have a single element type; a bare literal among them would not
        // compile. The order of the list is the order expected from the sheet.
        for (std::string line :
             {std::string("InstancePub.Schema | Schema | 7 | 2 | 1=Breve,2=Noticia | edit"),
              std::string("InstancePub.GeneratorPdfName | Generator PDF Names | 7 | 12 | 11=Pdf A,12=Pdf B,0=  | edit"),
              std::string("InstancePub.GeneratorPageInfo | Generator Page Info | 7 | 0 |  | edit"),
              std::string("InstancePub.IdentityCode | Identity code | 1 | ED1 |  | read"),
              std::string("InstancePub.FlatPlan | Flat plan type | 7 | 1 | 0=Variable,1=Fijo | edit"),
              std::string("InstancePub.DocStylesName | Styles doc | 1 | ed.indd |  | read"),
              std::string("InstancePub.ClosedDate | Closed date | 4 | 2024-05-07 |  | read"),
              fmt::format("InstancePub.ClosedBy | Closed by | 1 | {} |  | read", closedBy),
              fmt::format("InstancePub.TrackChanges | Track changes | 5 | 1 |  | {}", right),
              std::string("InstancePub.SendPublicityNotify | Notify publicity | 5 | 0 |  | edit"),
              fmt::format("InstancePub.Price | Price | 3 | 12.500000 |  | {}", right),
              fmt::format("InstancePub.UseNumFolio | Use Num Folio | 7 | 2 | 0=Manual,1=InDesign,2=Order | {}", right),
              std::string("InstancePub.LastPageBeforeFirst | Last page before first | 5 | 1 |  | edit"),
              fmt::format("InstancePub.DummyLayoutId | Dummy Layout | 7 | 1 | 1=Maqueta | {}", right)})
            result.push_back(line);
        return result;
    };
    // 1007 goes in with zeros, and the six others are added for the daily CE and the group of the
    // items. They are granted as a block, so the cases compare all of them with none of them.
    std::set<GrantedPrivilege> all{{1007, 0, 0}};
    for (int privilege : {24, 1086, 1093, 1105, 1108, 1136})
        all.emplace(privilege, kDaily, kGroupScope);

    // The first two rows use the same edition and change only the privileges. The third changes
    // the edition instead: the Stage line disappears and Closed by stays in the list with an empty
    // value, since a user that cannot be found must not remove the property.
    Check({
        {"1007 alone", editor_, &instances, edition, lines(31, false, true, "Bea")},
        {"every privilege of the instance", all, &instances, edition, lines(31, true, true, "Bea")},
        {"no stages in the CE, an unknown closing user", editor_, &instances, magazineEdition,
         lines(32, false, false, "")},
    });

    // The size check guards the two indexes below. Index 1 is the name and index 2 the
    // observations, the order the expected lines also have.
    const std::vector<ZelProperty> properties = PropertiesWith(editor_, instances, edition);
    ASSERT_GE(properties.size(), 3u);
    EXPECT_FALSE(properties[2].IsInline()) << "the observations stand above a several-line editor";
    EXPECT_TRUE(properties[1].IsInline());
}

TEST_F(StructureSheetTest, FunctionObjectsAreOfferedTheStagesAndClassesOfTheirType)
{
    const ZelObjectPropertyRealFunctionObject objects;
    // The object carries two privilege groups, 8 in column 11 and 99 in column 9, so the cases can
    // tell which of them the sheet uses. Its type is 3 and its stage 53, one of the stages offered
    // for that type.
    ZelItem* object = Item(SimServerRow::ServerObject(4, 61)
                               .Text(8, L"Portada")
                               .Text(2, L"")
                               .Int(12, kDaily)
                               .Int(11, kGroupScope)
                               .Int(9, 99)
                               .Int(3, 3)
                               .Int(10, 0xFF8000)
                               .Int(5, 53)
                               .Int(17, 61)
                               .Int(18, 1)
                               .Int(20, 4)
                               .Text(27, L"obj.indd")
                               .Bool(29, false)
                               .Rows(30, {Channel(9, L"App", true)}));
    // The color is set as 0xFF8000 and shown in decimal: 255 * 65536 + 128 * 256 = 16744448. Stage
    // 52 and class 62 are missing from the choices because they belong to type 4, and the lists of
    // stages, schemas and classes start with a blank choice numbered 0.
    const auto lines = [](const char* stage, const char* track, const char* channel) {
        return std::vector<std::string>{
            "ObjFunc.ItemId | ID | 2 | 61 |  | read",
            "ObjFunc.ItemName | Name | 1 | Portada |  | edit",
            "ObjFunc.Observations | Observations | 1 |  |  | edit",
            fmt::format("ObjFunc.Channel9 | Channel App | 5 | 1 |  | {}", channel),
            "ObjFunc.Color | Color | 8 | 16744448 |  | edit",
            fmt::format("ObjFunc.Stage | Stage | 7 | 53 | 0= ,51=Uno,53=Tres | {}", stage),
            "ObjFunc.Schema | Schema | 7 | 1 | 0= ,1=Breve,2=Noticia | edit",
            "ObjFunc.Class | Class | 7 | 61 | 0= ,61=Clase tres | edit",
            "ObjFunc.ContentsSequence | Contents sequence | 2 | 4 |  | read",
            "ObjFunc.DocStylesName | Styles doc | 1 | obj.indd |  | read",
            fmt::format("ObjFunc.TrackChanges | Track changes | 5 | 0 |  | {}", track)};
    };
    // Both sets hold 1007, 27 and 1093 for the same CE and differ in the privilege group, 8
    // against 99. Only the first matches what the sheet looks at. It leaves out 1086, and Track
    // changes is accordingly expected as "read" there.
    const std::set<GrantedPrivilege> sheetScope{{1007, 0, 0}, {27, kDaily, kGroupScope}, {1093, kDaily, kGroupScope}};
    const std::set<GrantedPrivilege> listScope{{1007, 0, 0}, {27, kDaily, 99}, {1086, kDaily, 99}, {1093, kDaily, 99}};

    // The last row is the opposite of the second: 27, 1086 and 1093 are granted in the right group
    // but 1007 is not, and every line is "read", even the name and the observations. The choices
    // are still filled in, so a user who may not edit sees the same values.
    Check({
        {"stage and channels in the sheet's privilege group", sheetScope, &objects, object,
         lines("edit", "read", "edit")},
        {"privileges of the list's privilege group do not count", listScope, &objects, object,
         lines("read", "read", "read")},
        {"nothing without 1007",
         {{27, kDaily, kGroupScope}, {1086, kDaily, kGroupScope}, {1093, kDaily, kGroupScope}},
         &objects,
         object,
         {"ObjFunc.ItemId | ID | 2 | 61 |  | read", "ObjFunc.ItemName | Name | 1 | Portada |  | read",
          "ObjFunc.Observations | Observations | 1 |  |  | read", "ObjFunc.Channel9 | Channel App | 5 | 1 |  | read",
          "ObjFunc.Color | Color | 8 | 16744448 |  | read", "ObjFunc.Stage | Stage | 7 | 53 | 0= ,51=Uno,53=Tres | read",
          "ObjFunc.Schema | Schema | 7 | 1 | 0= ,1=Breve,2=Noticia | read",
          "ObjFunc.Class | Class | 7 | 61 | 0= ,61=Clase tres | read",
          "ObjFunc.ContentsSequence | Contents sequence | 2 | 4 |  | read",
          "ObjFunc.DocStylesName | Styles doc | 1 | obj.indd |  | read",
          "ObjFunc.TrackChanges | Track changes | 5 | 0 |  | read"}},
    });
    EXPECT_TRUE(objects.HasObservations());
    EXPECT_EQ(objects.GetKind(), 4);
}

} // namespace structure_sheet_test
