/*
 * Builds a session's starting state. Directories get a trailing slash, the configuration and
 * projects folders are derived from the environment and the application directory, and work starts
 * in the initial directory. Hw() forwards to the equipment's control layer, and both options files
 * are named in the configuration directory.
 */
#include "core/session/Session.h"

#include "core/platform/Paths.h"
#include "core/session/UserDirectories.h"
#include "core/settings/DisplayOptions.h"
#include "core/session/SessionEquipment.h"

namespace zepa {

Session::Session(Ui& ui, Clock& clock, std::string applicationDirectory, std::string initialWorkDirectory,
                 int screenWidth)
    : ui_(ui), clock_(clock), screenWidth_(screenWidth)
{
    dirs_.application = WithTrailingSlash(applicationDirectory);
    const UserDirectories user = UserDirectoriesFromEnvironment(dirs_.application);
    dirs_.config = user.config;
    dirs_.projects = user.projects;
    dirs_.installed = user.installed;
    dirs_.initialWork = WithTrailingSlash(initialWorkDirectory);
    dirs_.work = dirs_.initialWork;
    // Selected before the image is cleared, since the blank word depends on the processor.
    processor_ = SelectProcessor(project_.ProcType);
    image_->Clear(BlankWord(processor_));
    equipment_ = std::make_unique<SessionEquipment>(*this);
}

Session::~Session() = default;

HwCtrl& Session::Hw() { return equipment_->Ctrl(); }

std::string Session::GlobalOptionsFile() const
{
    return GlobalOptionsPath(dirs_.config);
}

std::string Session::DisplayOptionsFile() const
{
    return DisplayOptionsPath(dirs_.config);
}

}  // namespace zepa
