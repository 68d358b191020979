/*
 * Builds a local repository on the data folder of the current login name, anew at each call.
 */
#include "common/VyUserRepository.h"

#include "common/VyLocalDataFolder.h"
#include "session/ZelLoginData.h"

KelRepositorioLocal UserRepository()
{
    return KelRepositorioLocal(GetLocalDataFolder(ZelLoginData::GetInstance().GetLoginName()));
}
