/*
 * Frames the subclass's body with a version number; each && chain stops at the first failure, so
 * the body runs only on a valid stream already past the version.
 */
#include "commonZi/Annotations/VyAnnotFile.h"

#include "common/VyFileSerializer.h"
#include "common/VyFileUtils.h"

bool VyAnnotFile::Write()
{
    const std::wstring path = GetPath();
    if (path.empty())
        return false;
    VyFileSerializer out(path, VySerializer::kModeWrite);
    return out.IsValid() && out.WriteInt32(kVersion) && WriteBody(out);
}

bool VyAnnotFile::Read()
{
    const std::wstring path = GetPath();
    if (path.empty() || !PathExists(ToFileSystemPath(path)))
        return false;
    VyFileSerializer in(path, VySerializer::kModeRead);
    return in.IsValid() && in.ReadInt32(&version_) && ReadBody(in);
}
