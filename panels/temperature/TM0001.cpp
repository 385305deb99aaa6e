/*
 * Gives TfrmTM0001 one static Kind, shared by every window, and passes it to the base with true.
 */
#include "panels/temperature/TM0001.h"

namespace tarrow {

TMemoryModulePanel::Kind &TfrmTM0001::kindState()
{
    static Kind state;
    return state;
}

TfrmTM0001::TfrmTM0001(IPanelHost *main)
    : TMemoryModulePanel(main, {QStringLiteral("TfrmTM0001"), QStringLiteral("TM0001B Temperature Sensor"), true}, kindState())
{
}

}  // namespace tarrow
