#pragma once
// Disconnects a button's click handling while its transfer runs and reconnects it when the guard
// goes out of scope, also when the transfer ends with an error or returns early.
//
//   void TfrmXP0808::btnReadClick(int reg) {
//       TClickGuard guard(btnRead[reg]);
//       ...  // transfer
//   }

#include <QAbstractButton>
#include <QPointer>

namespace tarrow {

class TClickGuard {
public:
    explicit TClickGuard(QAbstractButton *button) : button_(button)
    {
        if (button_)
            was_ = button_->blockSignals(true);
    }
    ~TClickGuard()
    {
        if (button_)
            button_->blockSignals(was_);
    }
    TClickGuard(const TClickGuard &) = delete;
    TClickGuard &operator=(const TClickGuard &) = delete;

private:
    QPointer<QAbstractButton> button_;
    bool was_ = false;
};

}  // namespace tarrow
