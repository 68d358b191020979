#include "testing/docstore/SimDocStoreHost.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IVyTransPageData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "host/base/HostConstants.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/PlugIn.h"
#include "host/plugins/PlugInResources.h"
#include "host/text/IAttrReport.h"
#include "host/testing/TestHost.h"

namespace {

constexpr hs::PluginID kDocStorePluginID{0x7F105100};

const hs::PlugInResources& DocStoreResources()
{
    static const hs::PlugInResources resources = [] {
        hs::PlugInResources r;
        r.id = kDocStorePluginID;
        r.name = "ZelDocStoreRecords";
        // Content tags of editorial items in the stories, so that fixtures can tag an EI's text.
        r.bosses = {
            {kVyKelDataTagTextAttrBoss,
             {{IVyKelDataTagTextAttr::kDefaultIID, kCVyKelDataTagTextAttrImpl},
              {hs::IAttrReport::kDefaultIID, kCVyKelTxtAttrReportImpl}}},
        };
        r.addIns = {
            // The registry of the documents' records; the tag utilities make content tags.
            {hs::kSessionWorkspaceBoss,
             {{IZelModelUtils::kDefaultIID, kZelModelUtilsImpl}, {IZelTagUtils::kDefaultIID, kZelTagUtilsImpl}}},
            {hs::kDocBoss, {{IVyTransDocData::kDefaultIID, kVyTransDocDataImpl}}},
            {hs::kPageBoss,
             {{IVyPageData::kDefaultIID, kVyPageDataPersistImpl}, {IVyTransPageData::kDefaultIID, kVyTransPageDataImpl}}},
            // The spreads' annotation layers, saved with the document.
            {hs::kSpreadBoss, {{IVyAnnotDataPersist::kDefaultIID, kVyAnnotDataPersistImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

SimDocStoreHost::SimDocStoreHost()
    : plugIn_(std::make_unique<hs::PlugIn>(&DocStoreResources())), host_(std::make_unique<hs::TestHost>())
{
    loaded_ = host_->LoadPlugIn(plugIn_.get());
}

SimDocStoreHost::~SimDocStoreHost()
{
    // The host goes first: the plug-in must outlive it.
    host_.reset();
}
