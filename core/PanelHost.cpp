/*
 * Holds one live-host pointer; isLive compares addresses only and never counts null.
 */
#include "core/PanelHost.h"

namespace tarrow {

namespace {
IPanelHost *g_liveHost = nullptr;
}

void IPanelHost::setLiveHost(IPanelHost *host) { g_liveHost = host; }

bool IPanelHost::isLive(const IPanelHost *host) { return host && host == g_liveHost; }

}  // namespace tarrow
