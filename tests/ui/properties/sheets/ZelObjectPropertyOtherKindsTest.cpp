// The sheets of adverts, binaries, tasks, sketches, users, departments and folders: each row an item
// and the privileges granted, each expectation the ordered properties with their labels, types,
// values, choices and editability.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ScopedTimeZone.h"
#include "ui/properties/sheets/SheetTestSupport.h"
#include "ui/properties/sheets/ZelObjectPropertyAd.h"
#include "ui/properties/sheets/ZelObjectPropertyBinary.h"
#include "ui/properties/sheets/ZelObjectPropertyDepartment.h"
#include "ui/properties/sheets/ZelObjectPropertyFolder.h"
#include "ui/properties/sheets/ZelObjectPropertySketch.h"
#include "ui/properties/sheets/ZelObjectPropertyTask.h"
#include "ui/properties/sheets/ZelObjectPropertyUser.h"

namespace other_kinds_sheet_test {

using namespace sheet_test;

// Each expected line ends in its right, "edit" or "read", so one list of editable lines can also
// serve the cases where nothing may be changed. AllRead makes that second list and leaves the
// first one as it was.
class OtherKindsSheetTest : public SheetTest
{
protected:
    // The lines with every property read-only.
    static std::vector<std::string> AllRead(std::vector<std::string> lines)
    {
        // The list comes in by value, so the caller's lines keep their rights. The test for "|
        // edit" includes the bar, so only the last column counts and not a label or value that
        // happens to end in the same word. Both words have four letters, so the last four
        // characters are swapped in place, and a line that already ends in "read" is left alone.
        for (std::string& line : lines) {
            if (line.ends_with("| edit"))
                line.replace(line.size() - 4, 4, "read");
        }
        return lines;
    }
};

// The custom fields get their ids from the position of their definition on the server, not from
// their position in the advert. This test pins that numbering together with the rights and the
// filter fields.
TEST_F(OtherKindsSheetTest, AdvertsFollowTheCommonRuleAndKeepTheirCustomFieldsPositions)
{
    // Three definitions in the order 101, 102, 103 give the positions 0, 1 and 2. The advert below
    // has values for 103 and 101 only, so the sheet must show field_0 and field_2 and leave a gap
    // at 1.
    server_.SetAnswer(kGetDefAuxPublicity,
                      ListAnswer({ValueRow({I(101), I(1), S(L"Cliente"), I(0), B(false), S(L""), B(true), B(true)}),
                                  ValueRow({I(102), I(1), S(L"Agencia"), I(0), B(false), S(L""), B(true), B(true)}),
                                  ValueRow({I(103), I(1), S(L"Sección"), I(0), B(false), S(L""), B(true), B(true)})}));
    const auto field = [](int id, std::wstring name, std::wstring value) {
        return SimServerRow(4).Int(0, id).Text(1, std::move(name)).Text(2, std::move(value)).Int(3, 1);
    };
    // The custom values stand here in the reverse order of their definitions, 103 before 101. The
    // expected lines have Cliente before Sección, so a sheet that numbered or listed the values as
    // they arrive would fail.
    ZelItem* advert = Item(SimServerRow::ServerObject(9, 90)
                               .Text(4, L"AD-1")
                               .Int(5, 2)
                               .Int(6, 120)
                               .Int(7, 3)
                               .Int(8, 80)
                               .Text(9, L"ad.pdf")
                               .Rows(10, {field(103, L"Sección", L"Deportes"), field(101, L"Cliente", L"Acme")})
                               .Int(11, 14)
                               .Int(12, 255)
                               .Int(13, 2)
                               .Text(14, L"faldón")
                               .Int(15, kTypeOneUnit));
    const ZelObjectPropertyAd adverts;
    const std::vector<std::string> lines{
        "Ad.ItemId | ID | 2 | 90 |  | read",
        "Ad.ItemName | Name | 1 |  |  | edit",
        "Ad.Code | Code | 1 | AD-1 |  | edit",
        "Ad.HUnit | Horizontal Unit | 2 | 2 |  | edit",
        "Ad.Width | Width | 2 | 120 |  | edit",
        "Ad.VUnit | Vertical Unit | 2 | 3 |  | edit",
        "Ad.Height | Height | 2 | 80 |  | edit",
        "Ad.File | File | 1 | ad.pdf |  | edit",
        "Ad.Observations | Observations | 1 | faldón |  | edit",
        "Ad.Folio | Folio | 2 | 14 |  | edit",
        "Ad.Color | Color | 2 | 255 |  | edit",
        "Ad.OddEven | Odd Even | 7 | 2 | 0=None,1=Odd,2=Even | edit",
        "Ad.field_0 | Cliente | 1 | Acme |  | edit",
        "Ad.field_2 | Sección | 1 | Deportes |  | edit"};

    // Each row gives a name for the failure message, the privileges granted, the sheet, the item
    // and the expected lines. The second row grants 1129 rather than nothing, which shows that
    // holding some other privilege does not open the fields.
    Check({
        {"with 1007: everything but the id", editor_, &adverts, advert, lines},
        {"without 1007: nothing, as for every other kind (the id never)", {{1129, 0, 0}}, &adverts, advert,
         AllRead(lines)},
    });
    // The filter fields are built without an item, so their ids have no kind before them, texts
    // are empty and numbers are 0. Odd Even is a plain integer here (type 2, no choices), while
    // the sheet shows it as a list (type 7).
    EXPECT_EQ(Lines(adverts.GetFilterFields()),
              (std::vector<std::string>{"Code | Code | 1 |  |  | edit", "Width | Width | 2 | 0 |  | edit",
                                        "Height | Height | 2 | 0 |  | edit",
                                        "Observations | Observations | 1 |  |  | edit",
                                        "Folio | Folio | 2 | 0 |  | edit", "Color | Color | 2 | 0 |  | edit",
                                        "OddEven | Odd Even | 2 | 0 |  | edit"}));
    EXPECT_EQ(adverts.GetTitle(), L"Advert");
}

TEST_F(OtherKindsSheetTest, BinariesShowTheFileTypeWithReloadAndTheStagesOfTheirType)
{
    // Type 8 is answered before type 7, but the expected choices read 7=Imágenes,8=Vídeos. The
    // sheet must therefore put the file types in order itself and not rely on the order of the
    // answer.
    server_.SetAnswer(kGetBinaryFileTypes, ListAnswer({ValueRow({I(8), S(L"Vídeos")}), ValueRow({I(7), S(L"Imágenes")})}));
    // The stages depend on the file type sent as the first parameter: type 8 gets two and any
    // other type an empty list. The choices are expected as 2=Usada,1=Nueva, so unlike the file
    // types the stages keep the order of the server.
    server_.SetScript(kGetBinaryStages, [](const SimRequest& request) {
        if (request.params->items.at(0).number != 8)
            return ListAnswer({});
        return ListAnswer({ValueRow({I(2), S(L"Usada"), I(0), I(0), I(0), B(false), B(false)}),
                           ValueRow({I(1), S(L"Nueva"), I(0), I(0), I(0), B(false), B(false)})});
    });
    // Both binaries carry stage 1 in column 14. The image still has no Stage line, because its
    // file type 7 has no stages to choose from.
    const auto binaryRow = [](int id, int fileType) {
        return SimServerRow::ServerObject(16, id)
            .Text(3, L"foto.jpg")
            .Text(5, L"foto.jpg")
            .Text(8, L"bea")
            .Int(14, 1)
            .Int(15, fileType);
    };
    ZelItem* image = Item(binaryRow(160, 7));
    ZelItem* video = Item(binaryRow(161, 8));
    const ZelObjectPropertyBinary binaries;
    const std::set<GrantedPrivilege> all{{1007, 0, 0}, {1129, 0, 0}, {1130, 0, 0}};
    // The Stage line is added only when stages is true, so stageRight has no effect for the image
    // and is passed as an empty text. The name is always "edit" here; the case without 1007 turns
    // it to "read" through AllRead.
    const auto lines = [](int id, int type, const char* typeRight, const char* stageRight, bool stages) {
        std::vector<std::string> result{
            fmt::format("Binary.ItemId | ID | 2 | {} |  | read", id), "Binary.ItemName | Name | 1 | foto.jpg |  | edit",
            "Binary.Checkoutby | Checked out by | 1 | bea |  | read",
            "Binary.FileName | File name | 1 | foto.jpg |  | read",
            fmt::format("Binary.ID_BINFILETYPE | File Type | 7 | {} | 7=Imágenes,8=Vídeos | {}", type, typeRight)};
        if (stages)
            result.push_back(fmt::format("Binary.Stage | Stage | 7 | 1 | 2=Usada,1=Nueva | {}", stageRight));
        return result;
    };

    // With 1007 alone the name can be edited but the file type and the stage cannot; they also
    // need the privileges 1129 and 1130, which these cases grant together. Those two without 1007
    // open nothing, not even the name.
    Check({
        {"a type without stages", all, &binaries, image, lines(160, 7, "edit", "", false)},
        {"a type with stages", all, &binaries, video, lines(161, 8, "edit", "edit", true)},
        {"1007 alone", editor_, &binaries, video, lines(161, 8, "read", "read", true)},
        {"1129 and 1130 without 1007", {{1129, 0, 0}, {1130, 0, 0}}, &binaries, video,
         AllRead(lines(161, 8, "read", "read", true))},
    });

    // The size is asserted first because a wrong count would make the index below run past the
    // end. The image has no Stage line, so the file type is the last of five properties, at index
    // 4, and the name is at index 1.
    const std::vector<ZelProperty> properties = PropertiesWith(all, binaries, image);
    ASSERT_EQ(properties.size(), 5u);
    EXPECT_TRUE(properties[4].IsReloadOnChange()) << "a new file type rebuilds the panel";
    EXPECT_FALSE(properties[1].IsReloadOnChange());
}

TEST_F(OtherKindsSheetTest, TasksShowTheirDatesForDisplayAndKeepTheNameReadOnly)
{
    // The assignation and reception dates are expected as local clock times, such as 06/05/2024
    // 09:05. A fixed zone keeps the result the same on every machine, and the object has to live
    // until the checks are done.
    const ScopedTimeZone zone("Europe/Madrid");
    server_.SetAnswer(kGetTaskNames, ListAnswer({ValueRow({I(2), S(L"Encargo"), S(L""), B(false)}),
                                                 ValueRow({I(1), S(L"Tarea"), S(L""), B(false)})}));
    // The final date and the confirmation and response dates are left unset, so the sheet must
    // show them with an empty value instead of dropping their lines. The value -1 in the last
    // column is a real choice, Pending, and not a missing one.
    ZelItem* task = Item(SimServerRow::ServerObject(12, 120)
                             .Text(7, L"Portada")
                             .Text(2, L"urgente")
                             .Int(4, 6)
                             .Int(6, 5)
                             .Date(9, "2024-05-06")
                             .Date(10, "2024-05-08")
                             .Date(11, "2024-05-07")
                             .DateTime(19, "2024-05-06 09:05:00")
                             .DateTime(20, "2024-05-06 10:30:00")
                             .Text(17, L"Ana")
                             .Text(18, L"Bea")
                             .Int(13, 40)
                             .Text(23, L"-bis")
                             .Int(24, 2)
                             .Int(25, 0)
                             .Int(26, -1));
    const ZelObjectPropertyTask tasks;
    // Lines made with the inner helper take the right passed in, while the id, the name, its
    // extension and the four moments of assignation and answer are "read" in every case. The
    // wanted and real dates are date properties (type 4) in year-month-day form; the moments are
    // plain texts (type 1) with day, month, year and time.
    const auto lines = [](const char* right, const char* obsolete) {
        const auto line = [right](std::string start) { return start + right; };
        return std::vector<std::string>{
            "Task.ItemId | ID | 2 | 120 |  | read",
            "Task.ItemName | Name | 1 | Portada |  | read",
            "Task.NameText | Name extension | 1 | -bis |  | read",
            line("Task.Generator | Generator | 7 | 2 | 2=Encargo,1=Tarea | "),
            line("Task.Assigner | Assigner | 1 | Ana |  | "),
            line("Task.Receptor | Receptor | 1 | Bea |  | "),
            fmt::format("Task.Obsolete | Is Obsolete | 5 | 0 |  | {}", obsolete),
            line("Task.Observations | Observations | 1 | urgente |  | "),
            line("Task.InitialDate | Wanted initial date | 4 | 2024-05-06 |  | "),
            line("Task.FinalDate | Wanted final date | 4 | 2024-05-08 |  | "),
            line("Task.RealInitialDate | Initial date | 4 | 2024-05-07 |  | "),
            line("Task.RealFinalDate | Final date | 4 |  |  | "),
            "Task.AssignationDate | Assignation date | 1 | 06/05/2024 09:05 |  | read",
            "Task.ReceptionDate | Reception date | 1 | 06/05/2024 10:30 |  | read",
            "Task.ConfirmationDate | Reception's confirmation date | 1 |  |  | read",
            "Task.ResponseDate | Acceptation or rejection date | 1 |  |  | read",
            line("Task.RealizationPercent | Realization percent | 2 | 40 |  | "),
            line("Task.Acepted | Accepted | 7 | -1 | 1=Accepted,0=Rejected,-1=Pending | ")};
    };

    // Privilege 605 governs only Is Obsolete, and only on top of 1007: the third row holds 605
    // alone and still expects that line to be "read".
    Check({
        {"1007 and 605", {{1007, 0, 0}, {605, 0, 0}}, &tasks, task, lines("edit", "edit")},
        {"1007 without 605", editor_, &tasks, task, lines("edit", "read")},
        {"605 without 1007", {{605, 0, 0}}, &tasks, task, lines("read", "read")},
    });
}

TEST_F(OtherKindsSheetTest, SketchesUsersDepartmentsAndFolders)
{
    // The two sketches differ in the user number in column 4, 27 for the one the cases treat as
    // the user's own and 6 for the other. Ownership has to be decided by that number, as the name
    // in column 5 is only shown.
    ZelItem* own = Item(SimServerRow::ServerObject(18, 180).Text(3, L"Boceto").Int(4, 27).Text(5, L"Ana"));
    ZelItem* others = Item(SimServerRow::ServerObject(18, 181).Text(3, L"Otro").Int(4, 6).Text(5, L"Bea"));
    ZelItem* user = Item(SimServerRow::ServerObject(13, 130).Text(4, L"Bea").Text(3, L"bea"));
    ZelItem* department = Item(SimServerRow::ServerObject(14, 140).Text(3, L"Deportes"));
    const ZelObjectPropertySketch sketches;
    const ZelObjectPropertyUser users;
    const ZelObjectPropertyDepartment departments;
    const ZelObjectPropertyFolder folders;
    const std::vector<std::string> departmentLines{"Department.ItemId | ID | 2 | 140 |  | read",
                                                   "Department.ItemName | Name | 1 | Deportes |  | edit"};

    // For sketches the rights are split: the name opens to the owner or to 1103, and Propietary to
    // 1007, so neither privilege implies the other. The rows near the end show that the prefix of
    // an id comes from the item, since the department sheet gives User.ItemId for a user, and that
    // a sheet which does not serve an item returns an empty list.
    Check({
        {"the owner without 1007 and 1103", {}, &sketches, own,
         {"Sketch.ItemId | ID | 2 | 180 |  | read", "Sketch.ItemName | Name | 1 | Boceto |  | edit",
          "Sketch.Propietary | Propietary | 1 | Ana |  | read"}},
        {"another user's sketch with 1007 only", editor_, &sketches, others,
         {"Sketch.ItemId | ID | 2 | 181 |  | read", "Sketch.ItemName | Name | 1 | Otro |  | read",
          "Sketch.Propietary | Propietary | 1 | Bea |  | edit"}},
        {"another user's sketch with 1103 only", {{1103, 0, 0}}, &sketches, others,
         {"Sketch.ItemId | ID | 2 | 181 |  | read", "Sketch.ItemName | Name | 1 | Otro |  | edit",
          "Sketch.Propietary | Propietary | 1 | Bea |  | read"}},
        {"a user with 1007", editor_, &users, user,
         {"User.ItemId | ID | 2 | 130 |  | read", "User.ItemName | Name | 1 | Bea |  | edit",
          "User.Login | Login | 1 | bea |  | edit"}},
        {"a department with 1007", editor_, &departments, department, departmentLines},
        {"a department without 1007", {}, &departments, department, AllRead(departmentLines)},
        {"the department sheet serves any item", editor_, &departments, user,
         {"User.ItemId | ID | 2 | 130 |  | read", "User.ItemName | Name | 1 | Bea |  | edit"}},
        {"the user sheet only users", editor_, &users, department, {}},
        {"a folder shows nothing", editor_, &folders, department, {}},
    });
    EXPECT_EQ(departments.GetTitle(), L"Deparment");
    EXPECT_EQ(folders.GetKind(), 10);
}

} // namespace other_kinds_sheet_test
