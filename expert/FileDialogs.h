#pragma once
// The file dialogs moved to core/ so that panels can use them too; this header stays for code
// that still includes it from here.
#include "core/FileDialogs.h"
