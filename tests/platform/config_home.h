// Points XDG_CONFIG_HOME at a fresh folder for each test, so the per-user store lives there.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "test_support.h"

// Gives each test its own XDG_CONFIG_HOME folder. The static serial number makes every test in the
// process get a new name (config-1, config-2 and so on). TearDown restores the previous value, or
// unsets the variable if there was none, but leaves the folder in place.
class ConfigHomeTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* old = getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (hadOld_)
            old_ = old;
        static int serial = 0;
        home_ = tempPath("config-" + std::to_string(++serial));
        mkdir(home_.c_str(), 0700);
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    std::string storeFile() const { return home_ + "/VEVoda/registry.reg"; }

    // Kept protected so derived tests can create folders or files under the configured home.
    std::string home_;

  private:
    bool hadOld_ = false;
    std::string old_;
};
