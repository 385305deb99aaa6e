#pragma once

class QWidget;

namespace tarrow {
namespace sim { class VirtualBoard; }

// A small read-only window listing the virtual board's devices and their addresses.
void showPopulationWindow(QWidget *parent, const sim::VirtualBoard &board);

}  // namespace tarrow
