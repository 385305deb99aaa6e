#pragma once
// A register-file I2C device: the first byte of a write sets the register pointer, following
// bytes go to the registers, reads come from the pointer on. How the pointer moves after each
// byte is configurable, and models override readRegister/writeRegister for volatile or
// side-effecting registers.

#include "sim/I2cDevice.h"

#include <vector>

namespace tarrow::sim {

struct RegisterFileLayout {
    int size = 256;                     // number of registers; the pointer wraps at size
    enum class Increment { Always, WithFlag, Never } increment = Increment::Always;
    uint8_t autoIncrementFlag = 0;      // with Increment::WithFlag: the flag bit of the pointer byte
    uint8_t pointerMask = 0xFF;         // bits of the pointer byte that select the register
    std::vector<uint8_t> resetValues;   // size entries, or empty for all zeros
    std::vector<int> readOnly;          // registers writes leave alone
};

class RegisterFileDevice : public I2cDevice {
public:
    RegisterFileDevice(QString model, RegisterFileLayout layout);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    void reset();

    // Direct access for tests and for models built on this one.
    uint8_t reg(int r) const { return regs_[static_cast<size_t>(r)]; }
    void setReg(int r, uint8_t v) { regs_[static_cast<size_t>(r)] = v; }
    int pointer() const { return pointer_; }
    const RegisterFileLayout &layout() const { return layout_; }

protected:
    virtual uint8_t readRegister(int r) { return regs_[static_cast<size_t>(r)]; }
    virtual void writeRegister(int r, uint8_t v);
    // The register the pointer moves to after r; by default r + 1, wrapping at the size.
    virtual int nextRegister(int r) const { return (r + 1) % layout_.size; }
    bool incrementing() const { return increment_; }

private:
    void advance();

    QString model_;
    RegisterFileLayout layout_;
    std::vector<uint8_t> regs_;
    int pointer_ = 0;
    bool increment_ = true;
};

}  // namespace tarrow::sim
