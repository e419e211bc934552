/*
 * Describes the environment check boxes in one table, each entry holding a caption, a key, a
 * ProjectSettings member and a COD-only flag. The read and apply functions walk the table by
 * index, so a box's position in the values array is its position in the table.
 */
#include "core/settings/EnvironmentOptions.h"

#include "core/settings/BuildOptionTexts.h"

namespace zepa {

namespace t = build_option_texts;

const std::array<EnvironmentFlag, kEnvironmentFlags>& EnvironmentFlags()
{
    // Built once, on the first call; only the start-up code flag is limited to COD projects.
    static const std::array<EnvironmentFlag, kEnvironmentFlags> flags{{
        {t::kCenterActiveLine, "ScrnCntrSrc", &ProjectSettings::ScrnCntrSrc, false},
        {t::kShowBreakWindow, "ShowCodeBrkWin", &ProjectSettings::ShowCodeBrkWin, false},
        {t::kShowSourceInProgMem, "ShowSrcInPrgMem", &ProjectSettings::ShowSrcInPrgMem, false},
        {t::kShowGutter, "ShowSrcCodeGutter", &ProjectSettings::ShowSrcCodeGutter, false},
        {t::kShowNonSource, "ShowUndefSrcCode", &ProjectSettings::ShowUndefSrcCode, false},
        {t::kRunBuildAuto, "RunBuildAuto", &ProjectSettings::RunBuildAuto, false},
        {t::kCheckCodTime, "CheckCodTime", &ProjectSettings::CheckCodTime, false},
        {t::kShowHeaderInfo, "ShowHeaderInfo", &ProjectSettings::ShowHeaderInfo, false},
        {t::kExecStartUpCode, "ExecStartUpCode", &ProjectSettings::ExecStartUpCode, true},
    }};
    return flags;
}

std::array<bool, kEnvironmentFlags> EnvironmentFlagValues(const ProjectSettings& settings)
{
    std::array<bool, kEnvironmentFlags> values{};
    const auto& flags = EnvironmentFlags();
    for (int i = 0; i < kEnvironmentFlags; ++i)
        values[i] = settings.*(flags[i].flag);
    return values;
}

bool EnvironmentFlagEnabled(const EnvironmentFlag& flag, int32_t projectType)
{
    // The project type value of a COD project; ASM projects are 0.
    constexpr int32_t kCodProject = 1;
    return !flag.codProjectsOnly || projectType == kCodProject;
}

void ApplyEnvironmentFlags(ProjectSettings& settings, const std::array<bool, kEnvironmentFlags>& checked)
{
    const auto& flags = EnvironmentFlags();
    // Every listed member is assigned, so a box left unchecked clears its flag.
    for (int i = 0; i < kEnvironmentFlags; ++i)
        settings.*(flags[i].flag) = checked[i];
}

}  // namespace zepa
