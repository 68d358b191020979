/*
 * Ties the observer class to its implementation ID so that the host can instantiate it on a boss.
 */
#include "InDesignModel/Core/KelSLDocObserver.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(KelSLDocObserver, kKelSLDocObserverImpl);

KelSLDocObserver::KelSLDocObserver(hs::IPMUnknown* boss) : CObserver(boss, hs::IID_IOBSERVER) {}
