/*
 * Fetches the server's configuration lists on demand and keeps them in one process-wide object. A
 * getter first calls its Load method and then hands out a reference into the member container, so
 * only a list whose loaded flag is unset costs a request. The whole-list loaders give LoadListOnce
 * their flag, the command's row accessor and a lambda that stores one row. Auxiliary-data lists
 * and binary stages call RunListRequest themselves, because they keep one flag per key. Maps are
 * filled with try_emplace, so the first row of an id wins, while vectors take each row as it
 * comes.
 */
#include "session/ZelGlobalData.h"

#include "common/VyModuleState.h"

#include <cassert>

#include "session/detail/ConfigListRequest.h"
#include "session/detail/ObjFuncTypeFromRow.h"
#include "soap/Commands/SCGetActions.h"
#include "soap/Commands/SCGetBinaryFileType.h"
#include "soap/Commands/SCGetBinaryStage.h"
#include "soap/Commands/SCGetCustomPIData.h"
#include "soap/Commands/SCGetDefAuxDataList.h"
#include "soap/Commands/SCGetDepartments.h"
#include "soap/Commands/SCGetDummyLayout.h"
#include "soap/Commands/SCGetEITypes.h"
#include "soap/Commands/SCGetGeneratorsDocName.h"
#include "soap/Commands/SCGetGeneratorsTaskName.h"
#include "soap/Commands/SCGetObjFuncClass.h"
#include "soap/Commands/SCGetObjFuncTypes.h"
#include "soap/Commands/SCGetSchemas.h"
#include "soap/Commands/SCGetUsers.h"
#include "soap/Commands/SDCEPageStageRel.h"

using zel_config_detail::ForEachRow;
using zel_config_detail::LoadListOnce;
using zel_config_detail::Rows;
using zel_config_detail::RunListRequest;

namespace {

// The int items of a nested id list (null: none); items of other kinds are not ids.
std::set<int> IntsOf(const vys__array* list)
{
    // A set drops repeats: the items 7, 3, 7 give {3, 7}. The item's type is checked before GetInt
    // is called, so a null item is skipped as well.
    std::set<int> ids;
    const int count = list != nullptr ? list->__sizeitem : 0;
    for (int i = 0; i < count; ++i) {
        const xsd__anyType* item = list->GetItem(i);
        if (item != nullptr && item->soap_type() == SOAP_TYPE_xsd__int_)
            ids.insert(list->GetInt(i));
    }
    return ids;
}

// Maps the first int of each relation to the pair of both its ints, so the key is also part of the
// value. The first relation of a key wins: (5, 1) followed by (5, 2) leaves 5 mapped to (5, 1). A
// relation that GetPageStageRel does not deliver is left out.
std::map<int, std::pair<int, int>> PageStageRelations(const SDAction& row)
{
    std::map<int, std::pair<int, int>> relations;
    const int count = row.GetPageStageRelCount();
    for (int i = 0; i < count; ++i) {
        // The typed null picks the constructor that takes an array. Each pass starts from a new
        // object, so no value carries over from the relation before.
        SDCEPageStageRel relation(static_cast<vys__array*>(nullptr));
        if (row.GetPageStageRel(i, relation))
            relations.try_emplace(relation.GetIntField0(), relation.GetIntField0(), relation.GetIntField1());
    }
    return relations;
}

} // namespace

ZelGlobalData& ZelGlobalData::GetInstance()
{
    // The lambda stands inside a member function and may therefore call the private constructor,
    // which VyModuleInstance could not do by itself.
    static VyModuleInstance<ZelGlobalData> instance([] { return new ZelGlobalData(); });
    return instance.Get();
}

ZelGlobalData::ZelGlobalData() = default;

ZelGlobalData::~ZelGlobalData() = default;

const std::map<int, ZelUserData>& ZelGlobalData::GetUsers()
{
    LoadUsers();
    return users_;
}

const std::wstring& ZelGlobalData::GetUserName(int userId)
{
    // Loading has to come before the lookup: on a map not yet read, the first name asked for would
    // come back empty.
    LoadUsers();
    const auto found = users_.find(userId);
    // A miss answers with the member string because the function returns a reference; a temporary
    // would be gone before the caller could read it.
    return found != users_.end() ? found->second.GetName() : emptyString_;
}

const std::map<int, ZelDepartmentData>& ZelGlobalData::GetDepartments()
{
    LoadDepartments();
    return departments_;
}

const std::wstring& ZelGlobalData::GetObjFuncTypeName(int typeId)
{
    LoadObjFuncTypes();
    const auto found = objFuncTypes_.find(typeId);
    return found != objFuncTypes_.end() ? found->second.GetName() : emptyString_;
}

const std::vector<ZelGlobalData::ActionData>& ZelGlobalData::GetActions(bool reload)
{
    // Both steps are needed. With the flag still set nothing would be fetched, and with the old
    // rows still there push_back would add the new ones behind them. Clearing also ends references
    // that callers took to single actions.
    if (reload) {
        actions_.clear();
        actionsLoaded_ = false;
    }
    LoadActions();
    return actions_;
}

const std::map<int, ZelGlobalData::DefAuxDataValue>& ZelGlobalData::GetDefAuxDataList(int listId)
{
    LoadDefAuxDataList(listId);
    const auto found = defAuxDataLists_.find(listId);
    // The loader stores a map for the id even when no row arrived, so the lookup cannot miss.
    // GetBinaryStages has no such guarantee and needs a fallback.
    assert(found != defAuxDataLists_.end() && "a loaded auxiliary-data list is always stored");
    return found->second;
}

const std::map<int, ZelEIClassData>& ZelGlobalData::GetEITypes(bool reload)
{
    // The map is emptied first because try_emplace does not overwrite: a type renamed on the
    // server would keep its old name here, and a type deleted there would stay.
    if (reload) {
        eiTypes_.clear();
        eiTypesLoaded_ = false;
    }
    LoadEITypes();
    return eiTypes_;
}

const std::vector<ZelObjFuncClassData>& ZelGlobalData::GetObjFuncClasses()
{
    LoadObjFuncClasses();
    return objFuncClasses_;
}

const std::vector<ZelGenTaskNameData>& ZelGlobalData::GetGeneratorsTaskName()
{
    LoadGeneratorsTaskName();
    return generatorsTaskName_;
}

const std::vector<ZelGenDocNameData>& ZelGlobalData::GetGeneratorsDocName()
{
    LoadGeneratorsDocName();
    return generatorsDocName_;
}

const std::map<int, ZelSchemaData>& ZelGlobalData::GetSchemas(bool reload)
{
    // The old schemas are given up before the request is made, so a failed reload leaves an empty
    // map and not the earlier contents.
    if (reload) {
        schemas_.clear();
        schemasLoaded_ = false;
    }
    LoadSchemas();
    return schemas_;
}

const std::map<int, ZelCustomPIData>& ZelGlobalData::GetCustomPIData()
{
    LoadCustomPIData();
    return customPIData_;
}

const std::map<int, ZelBinaryFileTypeData>& ZelGlobalData::GetBinaryFileTypes()
{
    LoadBinaryFileTypes();
    return binaryFileTypes_;
}

const std::vector<ZelBinaryStageData>& ZelGlobalData::GetBinaryStages(int fileTypeId)
{
    LoadBinaryStages(fileTypeId);
    const auto found = binaryStages_.find(fileTypeId);
    // A file type can be marked as loaded and still have no entry, since its stages are stored
    // only by the answer handler.
    return found != binaryStages_.end() ? found->second : emptyStages_;
}

std::wstring ZelGlobalData::GetBinaryStageName(int fileTypeId, int stageId, bool* found)
{
    // A linear search over the stored order. The found flag tells a stage with an empty name from
    // no stage at all, as both return empty text. With stages 4 and 9, asking for 9 passes over
    // the first, sets the flag to true and returns the second's name; asking for 5 sets it to
    // false.
    for (const ZelBinaryStageData& stage : GetBinaryStages(fileTypeId)) {
        if (stage.GetId() != stageId)
            continue;
        if (found != nullptr)
            *found = true;
        return stage.GetName();
    }
    if (found != nullptr)
        *found = false;
    return {};
}

const std::map<int, ZelDummyLayoutData>& ZelGlobalData::GetDummyLayouts()
{
    LoadDummyLayouts();
    return dummyLayouts_;
}

void ZelGlobalData::LoadUsers()
{
    LoadListOnce<SCGetUsers>(usersLoaded_, &SCGetUsers::GetUser, Rows::TopLevel, [this](const SOUser& row) {
        // The id is passed twice, as the map key and as the record's own first argument. Users and
        // departments take it from element 1, the other lists from element 0. Element 4 goes
        // before element 3 here, and as both are texts the compiler would not notice an exchange.
        users_.try_emplace(row.GetIntField1(), row.GetIntField1(), row.GetStringField4(),
                           row.GetStringField3());
    });
}

void ZelGlobalData::LoadDepartments()
{
    LoadListOnce<SCGetDepartments>(departmentsLoaded_, &SCGetDepartments::GetDepartment, Rows::TopLevel,
                                   [this](const SODepartment& row) {
                                       // Both nested id lists become sets of the same type,
                                       // element 5 ahead of element 4, so their order needs care
                                       // when this call is changed.
                                       departments_.try_emplace(
                                           row.GetIntField1(), row.GetIntField1(), row.GetStringField3(),
                                           IntsOf(row.GetArrayField5()), IntsOf(row.GetArrayField4()));
                                   });
}

void ZelGlobalData::LoadObjFuncTypes()
{
    LoadListOnce<SCGetObjFuncTypes>(objFuncTypesLoaded_, &SCGetObjFuncTypes::GetObjFuncType, Rows::InSlot0,
                                    [this](const SDObjFuncType& row) {
                                        // The row is converted before try_emplace looks for the
                                        // key, so a repeated id costs a conversion whose result is
                                        // dropped.
                                        objFuncTypes_.try_emplace(row.GetIntField0(),
                                                                  zel_config_detail::ObjFuncTypeFromRow(row));
                                    });
}

void ZelGlobalData::LoadActions()
{
    // A reload has emptied the list: the rows of a successful answer replace what it held.
    LoadListOnce<SCGetActions>(
        actionsLoaded_, &SCGetActions::GetAction, Rows::InSlot0, [this](const SDAction& row) {
            // The braces fill ActionData by position, so the order here must follow the order of
            // its fields.
            actions_.push_back({row.GetIntField0(), row.GetStringField1(), row.GetStringField2(),
                                row.GetIntField3(), PageStageRelations(row)});
        });
}

void ZelGlobalData::LoadDefAuxDataList(int listId)
{
    // The flag belongs to one list id: having read list 3 does not spare list 8 its own request.
    const auto loaded = defAuxDataListsLoaded_.find(listId);
    if (loaded != defAuxDataListsLoaded_.end() && loaded->second)
        return;
    // The rows are gathered outside the handlers, so there is a map to store even if no answer is
    // handled. The assert in GetDefAuxDataList relies on this.
    std::map<int, DefAuxDataValue> values;
    RunListRequest<SCGetDefAuxDataList>(
        [listId](SCGetDefAuxDataList& command) { command.SetIntParam0(listId); },
        [&values](const SCGetDefAuxDataList& answer) {
            ForEachRow(answer, &SCGetDefAuxDataList::GetDefAuxDataList, answer.GetResultCount0(),
                       [&values](const SDDefAuxDataList& row) {
                           values.try_emplace(row.GetIntField0(), row.GetIntField0(), row.GetStringField1());
                       });
        });
    defAuxDataLists_.try_emplace(listId, std::move(values));
    defAuxDataListsLoaded_[listId] = true;
}

void ZelGlobalData::LoadEITypes()
{
    LoadListOnce<SCGetEITypes>(
        eiTypesLoaded_, &SCGetEITypes::GetType, Rows::TopLevel, [this](const SDEIType& row) {
            // The arguments follow the record's constructor and not the row: element 2 comes
            // before element 1.
            eiTypes_.try_emplace(row.GetIntField0(), row.GetIntField0(), row.GetIntField2(),
                                 row.GetStringField1(), row.GetBoolField3(), row.GetBoolField4());
        });
}

void ZelGlobalData::LoadObjFuncClasses()
{
    LoadListOnce<SCGetObjFuncClass>(objFuncClassesLoaded_, &SCGetObjFuncClass::GetObjFuncClass, Rows::InSlot0,
                                    [this](const SDObjFuncClass& row) {
                                        // Kept as a vector, so callers that want one class by its
                                        // id have to search for it.
                                        objFuncClasses_.emplace_back(
                                            row.GetIntField0(), row.GetStringField1(), row.GetIntField2());
                                    });
}

void ZelGlobalData::LoadGeneratorsTaskName()
{
    LoadListOnce<SCGetGeneratorsTaskName>(
        generatorsTaskNameLoaded_, &SCGetGeneratorsTaskName::GetGeneratorTaskName, Rows::InSlot0,
        [this](const SDGeneratorTaskName& row) {
            generatorsTaskName_.emplace_back(row.GetIntField0(), row.GetStringField1(), row.GetStringField2(),
                                             row.GetBoolField3());
        });
}

void ZelGlobalData::LoadGeneratorsDocName()
{
    LoadListOnce<SCGetGeneratorsDocName>(
        generatorsDocNameLoaded_, &SCGetGeneratorsDocName::GetGeneratorDocName, Rows::InSlot0,
        [this](const SDGeneratorDocName& row) {
            // Elements 0 to 3 are read as for the task names; element 4 is an additional int that
            // only the document names carry.
            generatorsDocName_.emplace_back(row.GetIntField0(), row.GetStringField1(), row.GetStringField2(),
                                            row.GetBoolField3(), row.GetIntField4());
        });
}

void ZelGlobalData::LoadSchemas()
{
    LoadListOnce<SCGetSchemas>(
        schemasLoaded_, &SCGetSchemas::GetSchema, Rows::InSlot0,
        [this](const SDSchema& row) {
            schemas_.try_emplace(row.GetIntField0(), row.GetIntField0(), row.GetBoolField3(),
                                 row.GetIntField2(), row.GetStringField1(), row.GetIntField4());
        },
        [](SCGetSchemas& command) {
            // This is the one whole-list request that sets parameters on its command, hence the
            // additional lambda.
            command.SetIntParam0(-1);
            command.SetIntParam1(0);
        });
}

void ZelGlobalData::LoadCustomPIData()
{
    LoadListOnce<SCGetCustomPIData>(customPIDataLoaded_, &SCGetCustomPIData::GetCustomPIData, Rows::InSlot0,
                                    [this](const SDCustomPIData& row) {
                                        // Element 5 moves up to follow the id, and the four texts
                                        // of elements 1 to 4 come after it in row order.
                                        customPIData_.try_emplace(
                                            row.GetIntField0(), row.GetIntField0(), row.GetIntField5(),
                                            row.GetStringField1(), row.GetStringField2(),
                                            row.GetStringField3(), row.GetStringField4());
                                    });
}

void ZelGlobalData::LoadBinaryFileTypes()
{
    LoadListOnce<SCGetBinaryFileType>(binaryFileTypesLoaded_, &SCGetBinaryFileType::GetBinaryFileType,
                                      Rows::InSlot0, [this](const SDBinaryFileType& row) {
                                          binaryFileTypes_.try_emplace(row.GetIntField0(), row.GetIntField0(),
                                                                       row.GetStringField1());
                                      });
}

void ZelGlobalData::LoadBinaryStages(int fileTypeId)
{
    const auto loaded = binaryStagesLoaded_.find(fileTypeId);
    if (loaded != binaryStagesLoaded_.end() && loaded->second)
        return;
    RunListRequest<SCGetBinaryStage>(
        [fileTypeId](SCGetBinaryStage& command) { command.SetIntParam0(fileTypeId); },
        [this, fileTypeId](const SCGetBinaryStage& answer) {
            // Built inside the handler, unlike the auxiliary-data values: without an answer no
            // entry is made for the file type.
            std::vector<ZelBinaryStageData> stages;
            ForEachRow(answer, &SCGetBinaryStage::GetBinaryStage, answer.GetResultCount0(),
                       [&stages](const SDBinaryStage& row) {
                           // Element 5, a bool, goes before element 4, an int. The two types
                           // convert into each other implicitly, so a wrong order could compile
                           // unnoticed.
                           stages.emplace_back(row.GetIntField0(), row.GetStringField1(), row.GetIntField2(),
                                               row.GetIntField3(), row.GetBoolField5(), row.GetIntField4(),
                                               row.GetBoolField6());
                       });
            binaryStages_.try_emplace(fileTypeId, std::move(stages));
        });
    // Set whether or not stages were stored, so a file type whose request failed is not asked for
    // again.
    binaryStagesLoaded_[fileTypeId] = true;
}

void ZelGlobalData::LoadDummyLayouts()
{
    LoadListOnce<SCGetDummyLayout>(
        dummyLayoutsLoaded_, &SCGetDummyLayout::GetDummyLayout, Rows::TopLevel,
        [this](const SDDummyLayout& row) {
            // Elements 2, 3 and 4 travel as one array in that order: 10, 20 and 30 in the row
            // become {10, 20, 30}.
            dummyLayouts_.try_emplace(
                row.GetIntField0(), row.GetIntField0(), row.GetStringField1(),
                std::array<int, 3>{row.GetIntField2(), row.GetIntField3(), row.GetIntField4()});
        });
}
