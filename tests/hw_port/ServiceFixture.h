#pragma once
// A temporary system directory for driver installation tests; any PELMIo service still running there
// at the end is stopped, so no test leaves a process behind.

#include "core/hw/PelmioDriver.h"
#include "core/hw/ServiceRegistry.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zepa::test {

inline const std::string kAppDir = ZEPA_APP_DIR;

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override { ::unsetenv("PELMIO_BACKEND"); }
    void TearDown() override
    {
        if (registry.IsRunning(pelmio::kServiceName)) registry.Stop(pelmio::kServiceName);
        ::unsetenv("PELMIO_BACKEND");
        ::unsetenv("PELMIO_VIRTUAL_PORTS");
    }

    std::string SystemPath() const { return system.Path(); }
    std::string DriverFile() const { return pelmio::PathsUnder(system.Path()).driverFile; }
    std::string Endpoint() const { return pelmio::PathsUnder(system.Path()).endpoint; }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    TempDir system;
    ServiceRegistry registry{system.Path()};
};

}  // namespace zepa::test
