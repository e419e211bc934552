/*
 * Collects the section names of the global options file and of the project file, the prefix of
 * default monitored-value names and the texts of the two write-error messages, so that everything
 * reading or writing these files uses the same spelling.
 */
#pragma once
// Section names, fixed values and messages of ZEPA.INI and the project file, in one place.

namespace zepa::settings_texts {

constexpr const char* kVersion = "ZEPA v.1.50 (2008-06-27)";

constexpr const char* kGlobalSection = "ZEPA Global Options";
constexpr const char* kHardwareSetupSection = "HardwareSetup";
constexpr const char* kHistorySection = "Project History";
constexpr const char* kVariousSection = "VariousOptions";
constexpr const char* kDefaultLayoutSection = "DefaultLayout";
constexpr const char* kSimulationSection = "Simulation";

// Sections of the project file; a file without kProjectSection is not read as a project.
constexpr const char* kProjectSection = "ZEPA Project";
constexpr const char* kHardwareSection = "Hardware";
constexpr const char* kSoftwareSection = "Software";
constexpr const char* kFilesSection = "Files";
constexpr const char* kWatchesSection = "Watches";
constexpr const char* kProjectLayoutSection = "ProjectLayout";

// Prefix of the default name of a monitored value.
constexpr const char* kMonNameDefaultPrefix = "Monitored Value ";

// Each head ends and each tail begins with "\r" line breaks, so whatever is placed between them
// stands on a line of its own in the message.
constexpr const char* kGlobalWriteErrorHead = "ERROR: Cannot save Global Option file:\r";
constexpr const char* kGlobalWriteErrorTail = "\r\rCheck, if the application directory allows for disk write access.";
constexpr const char* kProjectWriteErrorHead = "ERROR: Cannot save Project Setup file:\r";
constexpr const char* kProjectWriteErrorTail = "\r\rCheck, if the project directory allows for disk write access.";

}  // namespace zepa::settings_texts
