#pragma once
// The process-wide cache of the server's system-wide configuration lists.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session/ZelBinaryFileTypeData.h"
#include "session/ZelBinaryStageData.h"
#include "session/ZelCustomPIData.h"
#include "session/ZelDepartmentData.h"
#include "session/ZelDummyLayoutData.h"
#include "session/ZelEIClassData.h"
#include "session/ZelGenDocNameData.h"
#include "session/ZelGenTaskNameData.h"
#include "session/ZelObjFuncClassData.h"
#include "session/ZelObjFuncTypeData.h"
#include "session/ZelSchemaData.h"
#include "session/ZelUserData.h"

/**
    The server's lists that hold for the whole system: users, departments, editorial-item types,
    schemas, function-object classes and types, name generators, actions, custom processing
    instructions, binary file types with their stages, dummy layouts and the value lists of
    auxiliary fields. Each list is read at its first use and kept for the process; the stages of a
    file type and the values of an auxiliary-data list are read once per key.

    A failed request is not repeated: the server call has shown the failure and the list stays empty
    (actions, editorial-item types and schemas until a reload is asked for). Where a row repeats an
    id already stored, the first row is kept. Rows that cannot be read are skipped.

    No lock: used from the host's main thread. Returned references live until the list is reloaded
    or the process ends; the shared empty string and stage list returned on a miss must not be
    changed. Not copyable.
*/
class ZelGlobalData
{
public:
    /** An action: id, name, text, the int of element 3 and its page-stage relations by key. */
    struct ActionData
    {
        int id = 0;
        std::wstring name;
        std::wstring text;
        int value3 = 0;
        std::map<int, std::pair<int, int>> pageStageRelations;
    };

    /// A value of an auxiliary-data list: (value id, text).
    using DefAuxDataValue = std::pair<int, std::wstring>;

    /// Built on first use (thread-safe), destroyed at process exit.
    static ZelGlobalData& GetInstance();
    virtual ~ZelGlobalData();

    ZelGlobalData(const ZelGlobalData&) = delete;
    ZelGlobalData& operator=(const ZelGlobalData&) = delete;

    const std::map<int, ZelUserData>& GetUsers();
    /// The shared empty string when the user is unknown.
    const std::wstring& GetUserName(int userId);
    const std::map<int, ZelDepartmentData>& GetDepartments();
    /// The shared empty string when the type is unknown.
    const std::wstring& GetObjFuncTypeName(int typeId);
    /// `reload` empties the list and reads it again.
    const std::vector<ActionData>& GetActions(bool reload);
    /// The values of the list by value id; empty when the list could not be read.
    const std::map<int, DefAuxDataValue>& GetDefAuxDataList(int listId);
    /// `reload` empties the map and reads it again.
    const std::map<int, ZelEIClassData>& GetEITypes(bool reload);
    const std::vector<ZelObjFuncClassData>& GetObjFuncClasses();
    const std::vector<ZelGenTaskNameData>& GetGeneratorsTaskName();
    const std::vector<ZelGenDocNameData>& GetGeneratorsDocName();
    /// `reload` empties the map and reads it again.
    const std::map<int, ZelSchemaData>& GetSchemas(bool reload);
    const std::map<int, ZelCustomPIData>& GetCustomPIData();
    const std::map<int, ZelBinaryFileTypeData>& GetBinaryFileTypes();
    /// The shared empty list when the file type's stages could not be read.
    const std::vector<ZelBinaryStageData>& GetBinaryStages(int fileTypeId);
    /// The name of the file type's first stage with the id, else empty; `found`, when given, tells
    /// which.
    std::wstring GetBinaryStageName(int fileTypeId, int stageId, bool* found = nullptr);
    const std::map<int, ZelDummyLayoutData>& GetDummyLayouts();

private:
    ZelGlobalData();

    void LoadUsers();
    void LoadDepartments();
    void LoadObjFuncTypes();
    void LoadActions();
    void LoadDefAuxDataList(int listId);
    void LoadEITypes();
    void LoadObjFuncClasses();
    void LoadGeneratorsTaskName();
    void LoadGeneratorsDocName();
    void LoadSchemas();
    void LoadCustomPIData();
    void LoadBinaryFileTypes();
    void LoadBinaryStages(int fileTypeId);
    void LoadDummyLayouts();

    const std::wstring emptyString_;
    const std::vector<ZelBinaryStageData> emptyStages_{};
    std::map<int, ZelUserData> users_;
    bool usersLoaded_ = false;
    std::map<int, ZelDepartmentData> departments_;
    bool departmentsLoaded_ = false;
    std::map<int, ZelObjFuncTypeData> objFuncTypes_;
    bool objFuncTypesLoaded_ = false;
    std::vector<ActionData> actions_;
    bool actionsLoaded_ = false;
    std::map<int, std::map<int, DefAuxDataValue>> defAuxDataLists_;
    std::map<int, bool> defAuxDataListsLoaded_;
    std::map<int, ZelEIClassData> eiTypes_;
    bool eiTypesLoaded_ = false;
    std::vector<ZelObjFuncClassData> objFuncClasses_;
    bool objFuncClassesLoaded_ = false;
    std::vector<ZelGenTaskNameData> generatorsTaskName_;
    bool generatorsTaskNameLoaded_ = false;
    std::vector<ZelGenDocNameData> generatorsDocName_;
    bool generatorsDocNameLoaded_ = false;
    std::map<int, ZelSchemaData> schemas_;
    bool schemasLoaded_ = false;
    std::map<int, ZelCustomPIData> customPIData_;
    bool customPIDataLoaded_ = false;
    std::map<int, ZelBinaryFileTypeData> binaryFileTypes_;
    bool binaryFileTypesLoaded_ = false;
    std::map<int, std::vector<ZelBinaryStageData>> binaryStages_;
    std::map<int, bool> binaryStagesLoaded_;
    std::map<int, ZelDummyLayoutData> dummyLayouts_;
    bool dummyLayoutsLoaded_ = false;
};
