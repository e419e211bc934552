#pragma once
// The on-line help is a folder of HTML pages, one per topic, in the application directory:
// "Info/Help/" + topic + ".htm". Its entry page (topic "Index") stands for the whole help: when it is
// missing, help is off.

#include <string>

namespace zepa {

inline constexpr const char* kHelpFolder = "Info/Help/";
inline constexpr const char* kHelpIndexTopic = "Index";

// Page of one topic, e.g. HelpTopicPath(app, "Zepa_Statusbar") = app + "Info/Help/Zepa_Statusbar.htm".
inline std::string HelpTopicPath(const std::string& applicationDirectory, const std::string& topic)
{
    return applicationDirectory + kHelpFolder + topic + ".htm";
}

// The file whose presence turns help on.
inline std::string HelpFilePath(const std::string& applicationDirectory)
{
    return HelpTopicPath(applicationDirectory, kHelpIndexTopic);
}

}  // namespace zepa
