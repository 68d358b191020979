#pragma once
// Test access to the editor-file writer: its serializer's format target and its open archive.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <functional>
#include <memory>

class ZelContentManagerUtilTestPeer
{
public:
    using TargetFactory =
        std::function<std::unique_ptr<XERCES_CPP_NAMESPACE::MemBufFormatTarget>(bool contentFile)>;

    static void SetFormatTargetFactory(ZelContentManagerUtil& util, TargetFactory factory)
    {
        util.formatTargetFactory_ = std::move(factory);
    }
    static void SetArchive(ZelContentManagerUtil& util, ZelCompression* archive) { util.archive_ = archive; }
    static ZelCompression* GetArchive(const ZelContentManagerUtil& util) { return util.archive_; }
};
