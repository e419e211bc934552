/*
 * Reads the debug information through the main window's builder, then follows the watch symbols
 * and refills the views. Equipment start and release are passed on only when an equipment layer is
 * set; otherwise they do nothing.
 */
#include "gui/ZepaLoadStages.h"

#include "core/debug/SessionBuilder.h"
#include "core/session/ProjectDebugInfo.h"
#include "gui/TMain.h"

namespace zepa::gui {

void ZepaLoadStages::LoadDebugInfo(Session& session)
{
    LoadProjectDebugInfo(session, main_.Builder());
    FollowWatchSymbols(session);
    main_.FillViews();
    main_.ApplyEquipmentKind();
}

void ZepaLoadStages::StartEquipment(Session& session)
{
    if (equipment_)
        equipment_->StartEquipment(session);
}

void ZepaLoadStages::Release(Session& session)
{
    if (equipment_)
        equipment_->Release(session);
}

}  // namespace zepa::gui
