/*
 * Gives TfrmTM0002 its static Kind and passes it to the base with false.
 */
#include "panels/temperature/TM0002.h"

namespace tarrow {

TMemoryModulePanel::Kind &TfrmTM0002::kindState()
{
    static Kind state;
    return state;
}

TfrmTM0002::TfrmTM0002(IPanelHost *main)
    : TMemoryModulePanel(main, {QStringLiteral("TfrmTM0002"), QStringLiteral("TM0002(A) Temperature Sensor"), false}, kindState())
{
}

}  // namespace tarrow
