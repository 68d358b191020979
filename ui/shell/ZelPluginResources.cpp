/*
 * Builds the plug-in's resource table on the first call and hands out the same table on later
 * ones. The nine bosses bound here are entered first, then two add-ins to bosses of the host, then
 * the list of bosses that offer a service. The half-built table then goes by reference through the
 * Add...Resources functions of the feature folders, and from the return on it can only be read.
 */
#include "ui/shell/ZelPluginResources.h"

#include "host/actions/ActionIDs.h"
#include "host/base/HostConstants.h"
#include "host/drawing/AdornmentIDs.h"
#include "host/drawing/DrawIDs.h"
#include "host/plugins/PlugInResources.h"
#include "ui/annotations/ZelAnnotResources.h"
#include "ui/dam/ZelDAMResources.h"
#include "ui/panels/ZelContentPaletteResources.h"
#include "ui/dam/ZelDAMLinkResources.h"
#include "ui/panels/ZelObjectPropertyResources.h"
#include "ui/panels/ZelSelectionPalettesResources.h"
#include "ui/shell/KelActionResources.h"
#include "ui/shell/ZelPluginIDs.h"

const hs::PlugInResources& ZelPluginResources()
{
    // The lambda lets the table be filled step by step and still be const. A function-local static
    // is initialised once, so the reference returned below stays good between calls.
    static const hs::PlugInResources resources = [] {
        hs::PlugInResources r;
        r.id = kZelPluginID;
        r.name = "ZelPlugin";
        // Each row is a boss followed by its pairs of interface ID and implementation ID.
        r.bosses = {
            {kZelCommandInterceptorBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kCommandInterceptorProviderImpl},
              {hs::IID_ICOMMANDINTERCEPTOR, kKelCommandInterceptorImpl}}},
            {kZelStartupShutdownBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kStartupShutdownProviderImpl},
              {hs::IID_ISTARTUPSHUTDOWN, kVyStartupShutdownImpl}}},
            {kKelDrawEvtHandlerBoss,
             {{hs::IID_IK2SERVICEPROVIDER, kKelDrawEHSrvcImpl},
              {hs::IID_IDRAWEVENTHANDLER, kKelDrawEvtHandlerImpl}}},
            {kZelGlobalTextAdornmentBoss,
             {{hs::IID_IK2SERVICEPROVIDER, kZelGTAServiceProviderImpl},
              {hs::IID_IGLOBALTEXTADORNMENT, kZelGlobalTextAdornmentImpl}}},
            {kZelTagMarkAdornmentBoss, {{hs::IID_ITEXTADORNMENT, kCVyKelTextAdornmentImpl}}},
            {kZelDocWchResponderBoss,
             {{hs::IID_IK2SERVICEPROVIDER, kDocWchServiceProviderImpl}, {hs::IID_IRESPONDER, kDocWchResponderImpl}}},
            {kZelSuppressedUIBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kSuppressedUIProviderImpl},
              {hs::IID_ISUPPRESSEDUI, kSuppUISuppressedUIImpl}}},
            {kZelInsPointAdornmentBoss, {{hs::IID_ITEXTADORNMENT, kZelInsPointAdornmentImpl}}},
            {kZelErrorStringServiceBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kErrorStringProviderImpl},
              {hs::IID_IERRORSTRINGSERVICE, kVyKelStringServiceImpl}}},
        };
        // Add-ins put an interface on a boss that the host already has, here its session and its
        // application, instead of defining a new one.
        r.addIns.push_back({hs::kSessionBoss, {{IID_IZELIDLETASK, kVyIdleTaskImpl}}});
        r.addIns.push_back({hs::kApplicationBoss, {{IID_IZELSELECTIONOBSERVER, kVyKelSelectionObserverImpl}}});
        // A boss that carries IID_IK2SERVICEPROVIDER above is named here too, with the error
        // strings' boss added below: seven in all. The two bosses with only a text adornment are
        // not listed.
        r.serviceProviders = {{kZelCommandInterceptorBoss}, {kZelStartupShutdownBoss},
                              {kKelDrawEvtHandlerBoss}, {kZelGlobalTextAdornmentBoss},
                              {kZelSuppressedUIBoss}, {kZelDocWchResponderBoss}};
        r.serviceProviders.push_back({kZelErrorStringServiceBoss});
        // These calls stay after the assignments to bosses and serviceProviders, which replace the
        // whole list and would drop rows added earlier.
        AddAnnotResources(r);
        AddObjectPropertyResources(r);
        AddContentPaletteResources(r);
        AddSelectionPalettesResources(r);
        AddLinkResponderResources(r);
        AddDAMResources(r);
        AddActionComponentResources(r);
        return r;
    }();
    return resources;
}
