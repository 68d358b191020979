#pragma once
// A test fixture holding the model plug-in's session workspace and one interface queried from it.

#include "InDesignModel/Core/ModelWorkspaceHost.h"

#include <gtest/gtest.h>

/**
    Loads the model plug-in into a fresh host and queries the workspace's instance of I before each
    case; the case fails at once when either is missing.
*/
template <class I>
class ModelWorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.IsLoaded());
        workspaceInterface_ = host_.Query<I>();
        ASSERT_TRUE(workspaceInterface_);
    }

    ModelWorkspaceHost host_;
    hs::InterfacePtr<I> workspaceInterface_;
};
