/*
 * Models the LW and LC PWM LED drivers on one register file whose layout comes from a Map built
 * per model name. write takes the register number and auto-increment flag from the control byte,
 * then stores each data byte through store and moves on with advance; read does the same through
 * reg, which adds the live status bits. outputLevel and gradationCurrent turn the registers and
 * the board clock into an output's brightness and a gradation group's current. Each instance joins
 * a static list on construction and leaves it on destruction, which lets SoftwareResetListener
 * reset every driver sharing its clock.
 */
#include "sim/models/PwmLedDriverDevice.h"

#include "sim/SimClock.h"

#include <algorithm>
#include <cmath>

namespace tarrow::sim {

namespace {

// MODE1 and MODE2 are registers 0 and 1 in every map.
constexpr int kMode1 = 0, kMode2 = 1;
// Hold times in seconds, indexed by a 3-bit field of a gradation hold register.
constexpr double kHoldSeconds[8] = {0.0, 0.25, 0.5, 0.75, 1.0, 2.0, 4.0, 6.0};

// Registers follow in order: 4 outputs give PWM0-3 at 2-5, GRPPWM 6, GRPFREQ 7, LEDOUT 8, SUBADR
// 9-11, ALLCALL 12, and 13 registers in all.
PwmLedDriverDevice::Map lwMap(int outputs)
{
    PwmLedDriverDevice::Map m;
    m.outputs = outputs;
    m.pwm0 = 2;
    m.grppwm = 2 + outputs;
    m.grpfreq = m.grppwm + 1;
    int next = m.grpfreq + 1;
    // Only the 24-output map has CHASE, which moves LEDOUT and everything after it up by one.
    if (outputs == 24)
        m.chase = next++;
    m.ledout0 = next;
    // Each LEDOUT register holds four 2-bit states, so the count is rounded up.
    next += (outputs + 3) / 4;
    m.subadr1 = next;
    m.allcall = next + 3;
    m.registers = next + 4;
    m.resetValues.assign(static_cast<size_t>(m.registers), 0);
    m.resetValues[kMode1] = 0x91;
    m.resetValues[kMode2] = 0x05;
    m.resetValues[static_cast<size_t>(m.grppwm)] = 0xFF;
    const uint8_t subs[] = {0xE2, 0xE4, 0xE8, 0xE0};
    // The fourth byte lands on ALLCALL, which is subadr1 + 3.
    for (int i = 0; i < 4; ++i)
        m.resetValues[static_cast<size_t>(m.subadr1 + i)] = subs[i];
    return m;
}

// LC layouts are fixed tables; fields not assigned here keep Map's defaults, and the code treats a
// negative field as a register the model lacks.
PwmLedDriverDevice::Map lcMap(const QString &model)
{
    PwmLedDriverDevice::Map m;
    m.constantCurrent = true;
    uint8_t sub = 0xEC, mode2 = 0x01, ledout = 0xAA;
    if (model == QLatin1String("LC1601")) {
        m.outputs = 16;
        m.ledout0 = 2, m.grppwm = 8, m.grpfreq = 9, m.pwm0 = 10, m.iref0 = 34, m.offset = 58, m.subadr1 = 59;
        m.allcall = 62, m.pwmall = 66, m.irefall = 67, m.registers = 68, m.faultTest = true;
        mode2 = 0x05, ledout = 0x00;
    } else if (model == QLatin1String("LC1601A")) {
        m.outputs = 16;
        m.ledout0 = 2, m.grppwm = 6, m.grpfreq = 7, m.pwm0 = 8, m.iref0 = 24, m.gradation0 = 40, m.offset = 63;
        m.subadr1 = 64, m.allcall = 67, m.pwmall = 68, m.irefall = 69, m.eflag0 = 70, m.registers = 74;
    } else {
        // Any LC name other than the two above, LC2401A included, takes the 24-output table.
        m.outputs = 24;
        m.ledout0 = 2, m.grppwm = 8, m.grpfreq = 9, m.pwm0 = 10, m.iref0 = 34, m.offset = 58, m.subadr1 = 59;
        m.allcall = 62, m.pwmall = 63, m.irefall = 64, m.eflag0 = 65, m.registers = 71;
        sub = 0xEE;
    }
    m.resetValues.assign(static_cast<size_t>(m.registers), 0);
    m.resetValues[kMode1] = 0x89;
    m.resetValues[kMode2] = mode2;
    // LEDOUT resets to 0xAA, state 2 for every output, except on LC1601, where it resets to 0x00.
    for (int j = 0; j < m.outputs / 4; ++j)
        m.resetValues[static_cast<size_t>(m.ledout0 + j)] = ledout;
    m.resetValues[static_cast<size_t>(m.grppwm)] = 0xFF;
    m.resetValues[static_cast<size_t>(m.offset)] = 8;
    for (int i = 0; i < 3; ++i)
        m.resetValues[static_cast<size_t>(m.subadr1 + i)] = sub;
    m.resetValues[static_cast<size_t>(m.allcall)] = 0xE0;
    // Only LC1601A has gradation registers; its four group-assignment bytes at +18..+21 reset to
    // 0x00, 0x55, 0xAA and 0xFF.
    if (m.gradation0 >= 0) {
        const uint8_t groups[] = {0x00, 0x55, 0xAA, 0xFF};
        for (int j = 0; j < 4; ++j)
            m.resetValues[static_cast<size_t>(m.gradation0 + 18 + j)] = groups[j];
    }
    return m;
}

}  // namespace

// --- Software reset ------------------------------------------------------------------------------

bool SoftwareResetListener::write(std::span<const uint8_t> bytes)
{
    // Only the exact two-byte sequence counts, and the clock comparison limits the reset to
    // drivers on this listener's board.
    if (bytes.size() == 2 && bytes[0] == 0xA5 && bytes[1] == 0x5A)
        for (PwmLedDriverDevice *d : PwmLedDriverDevice::all())
            if (d->boardClock() == clock())
                d->reset();
    return true;
}

// --- The driver --------------------------------------------------------------------------------

std::vector<PwmLedDriverDevice *> &PwmLedDriverDevice::all()
{
    // The constructor adds and the destructor removes, so the list holds live drivers only.
    static std::vector<PwmLedDriverDevice *> devices;
    return devices;
}

const QStringList &PwmLedDriverDevice::modelNames()
{
    static const QStringList names{"LW0401", "LW0402", "LW0801", "LW0802", "LW1601", "LW1602",
                                   "LW2401", "LC1601", "LC1601A", "LC2401A"};
    return names;
}

PwmLedDriverDevice::Map PwmLedDriverDevice::mapFor(const QString &model)
{
    // Upper-casing makes the match case-insensitive; a name with no known prefix gets a default
    // Map.
    const QString m = model.toUpper();
    if (m.startsWith(QLatin1String("LC")))
        return lcMap(m);
    if (m.startsWith(QLatin1String("LW04")))
        return lwMap(4);
    if (m.startsWith(QLatin1String("LW08")))
        return lwMap(8);
    if (m.startsWith(QLatin1String("LW16")))
        return lwMap(16);
    if (m.startsWith(QLatin1String("LW24")))
        return lwMap(24);
    return {};
}

PwmLedDriverDevice::PwmLedDriverDevice(const QString &model) : model_(model.toUpper()), map_(mapFor(model))
{
    // reset runs before registering, so a listed driver always has its register image.
    reset();
    all().push_back(this);
}

PwmLedDriverDevice::~PwmLedDriverDevice() { std::erase(all(), this); }

// Restores the reset image, returns the pointer to 0, turns auto-increment off and zeroes the
// gradation start times; overTemp_ is left as it is.
void PwmLedDriverDevice::reset()
{
    regs_ = map_.resetValues;
    pointer_ = 0;
    increment_ = false;
    gradStart_.fill(0);
}

int64_t PwmLedDriverDevice::now() const { return clock() ? clock()->nowMs() : 0; }

void PwmLedDriverDevice::advance()
{
    // Without bit 7 of the control byte every data byte goes to the same register.
    if (!increment_)
        return;
    int first = 0, last = map_.registers - 1;
    const int pwmLast = map_.pwm0 + map_.outputs - 1;
    // MODE1 bits 6..5 pick the range the pointer cycles through; 0 walks the whole file once.
    switch ((regs_[kMode1] >> 5) & 3) {
    // E.g. on LW0401, range 1 cycles 2, 3, 4, 5, 2 and so on.
    case 1:
        first = map_.pwm0, last = pwmLast;
        break;
    case 2:
        if (map_.constantCurrent)
            first = 0, last = map_.iref0 + map_.outputs - 1;
        else
            first = map_.grppwm, last = map_.grpfreq;
        break;
    case 3:
        if (map_.constantCurrent)
            first = map_.grppwm, last = pwmLast;
        else
            first = map_.pwm0, last = map_.grpfreq;
        break;
    default:
        break;
    }
    if (pointer_ >= map_.registers)
        return;  // past the last register: stays there
    // In the full range the pointer leaves the file after the last register instead of wrapping,
    // so further reads give 0 and stores are dropped. A pointer below first still climbs one by
    // one until it reaches last.
    if (pointer_ == last)
        pointer_ = first == 0 && last == map_.registers - 1 ? map_.registers : first;
    else
        ++pointer_;
}

// addressed is true only for the first data byte of a write, so PWMALL and IREFALL copy into every
// output only when the control byte names them, not when auto-increment passes over them.
void PwmLedDriverDevice::store(int r, uint8_t v, bool addressed)
{
    if (r < 0 || r >= map_.registers)
        return;
    const auto at = [this](int reg) -> uint8_t & { return regs_[static_cast<size_t>(reg)]; };
    if (r == kMode1) {
        // Bit 7 keeps its stored value; reg shows the auto-increment flag there instead.
        at(r) = static_cast<uint8_t>((at(r) & 0x80) | (v & 0x7F));
        return;
    }
    if (r == kMode2 && map_.constantCurrent) {
        // Setting CLRERR clears every error flag in the same write.
        if (v & 0x10 && map_.eflag0 >= 0)  // CLRERR
            for (int j = 0; j < map_.outputs / 4; ++j)
                at(map_.eflag0 + j) = 0;
        // Bits 7 and 4 never stick; bit 6 is read only, or the fault test that completes at once.
        at(r) = static_cast<uint8_t>(v & 0x2F);
        return;
    }
    // Error flags change only through setFault or CLRERR.
    if (map_.eflag0 >= 0 && r >= map_.eflag0 && r < map_.eflag0 + map_.outputs / 4)
        return;  // read only
    at(r) = v;
    if (r == map_.pwmall && addressed)
        for (int k = 0; k < map_.outputs; ++k)
            at(map_.pwm0 + k) = v;
    if (r == map_.irefall && addressed)
        for (int k = 0; k < map_.outputs; ++k)
            at(map_.iref0 + k) = v;
    // Writing start bit 2n+1 for group n restarts its cycle from now, even if it was already
    // running.
    if (map_.gradation0 >= 0 && r == map_.gradation0 + 22)
        for (int n = 0; n < 4; ++n)
            if (v & (2 << (2 * n)))
                gradStart_[static_cast<size_t>(n)] = now();
}

uint8_t PwmLedDriverDevice::reg(int r) const
{
    if (r < 0 || r >= map_.registers)
        return 0;
    uint8_t v = regs_[static_cast<size_t>(r)];
    // MODE1 bit 7 reads the auto-increment flag of the current transfer.
    if (r == kMode1)
        v = static_cast<uint8_t>((v & 0x7F) | (increment_ ? 0x80 : 0));
    if (r == kMode2 && map_.constantCurrent) {
        // MODE2 bit 7 mirrors overTemp_; bit 6 is set while any error flag is non-zero.
        if (overTemp_)
            v |= 0x80;
        if (map_.eflag0 >= 0)
            for (int j = 0; j < map_.outputs / 4; ++j)
                if (regs_[static_cast<size_t>(map_.eflag0 + j)])
                    v |= 0x40;
    }
    // A group's start bit reads 0 once it is no longer running, although the stored byte keeps it.
    if (map_.gradation0 >= 0 && r == map_.gradation0 + 22)
        for (int n = 0; n < 4; ++n)
            if ((v & (2 << (2 * n))) && !gradationRunning(n))
                v = static_cast<uint8_t>(v & ~(2 << (2 * n)));
    return v;
}

bool PwmLedDriverDevice::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    // Bits 6..0 choose the register; bit 7 turns on auto-increment for this transfer and the reads
    // that follow it.
    pointer_ = bytes[0] & 0x7F;
    increment_ = bytes[0] & 0x80;
    const int addressed = pointer_;
    for (size_t i = 1; i < bytes.size(); ++i) {
        store(pointer_, bytes[i], i == 1 && pointer_ == addressed);
        advance();
    }
    return true;
}

bool PwmLedDriverDevice::read(std::span<uint8_t> out)
{
    // Reads continue from wherever the last write or read left the pointer.
    for (uint8_t &b : out) {
        b = reg(pointer_);
        advance();
    }
    return true;
}

void PwmLedDriverDevice::setFault(int output, int code)
{
    if (map_.eflag0 < 0)
        return;
    // Two bits per output, four outputs per flag register: output 5 uses bits 3..2 of eflag0 + 1.
    uint8_t &f = regs_[static_cast<size_t>(map_.eflag0 + output / 4)];
    const int s = 2 * (output % 4);
    f = static_cast<uint8_t>((f & ~(3 << s)) | ((code & 3) << s));
}

int PwmLedDriverDevice::chasePosition() const
{
    if (map_.chase < 0)
        return -1;
    // CHASE values above 96 act as 96; 0 turns the chase off.
    const int c = std::min<int>(regs_[static_cast<size_t>(map_.chase)], 96);
    if (c == 0)
        return -1;
    // Values 1..48 step forward every c x 10 ms, 49..96 step backward every (c - 48) x 10 ms; c =
    // 3 at 1000 ms gives step 1000 / 30 = 33, position 33 mod 24 = 9.
    const int64_t stepMs = ((c - 1) % 48 + 1) * 10;
    const int step = static_cast<int>((now() / stepMs) % map_.outputs);
    return c <= 48 ? step : map_.outputs - 1 - step;
}

double PwmLedDriverDevice::outputLevel(int k) const
{
    const int chase = chasePosition();
    // A running chase overrides LEDOUT: only the chased output is fully on.
    if (chase >= 0)
        return k == chase ? 1.0 : 0.0;
    // LEDOUT state 0 is off, 1 full, 2 the output's own PWM (0xFF gives 255/256), and 3 also uses
    // the group registers.
    const int state = (regs_[static_cast<size_t>(map_.ledout0 + k / 4)] >> (2 * (k % 4))) & 3;
    const double pwm = regs_[static_cast<size_t>(map_.pwm0 + k)] / 256.0;
    const double group = regs_[static_cast<size_t>(map_.grppwm)] / 256.0;
    switch (state) {
    case 0:
        return 0.0;
    case 1:
        return 1.0;
    case 2:
        return pwm;
    default:
        break;
    }
    // With MODE2 bit 5 clear the group dims: PWM times GRPPWM/256.
    if (!(regs_[kMode2] & 0x20))
        return pwm * group;
    const double perSecond = map_.constantCurrent ? 15.26 : 24.0;
    // Blinking: GRPFREQ 23 on an LW part gives 24 x 1000 / 24 = 1000 ms, and GRPPWM 0x80 lights
    // the output at its PWM level for the first 500 ms of each period.
    const double periodMs = (regs_[static_cast<size_t>(map_.grpfreq)] + 1) * 1000.0 / perSecond;
    const double phase = std::fmod(static_cast<double>(now()), periodMs) / periodMs;
    return phase < group ? pwm : 0.0;
}

// --- Gradation (LC1601A) -----------------------------------------------------------------------

namespace {

// Timing of one gradation cycle: ramp up, hold on, ramp down, hold off.
struct GradationState {
    double stepMs = 0.5;
    std::vector<int> up, down;  // current after each ramp step
    double holdOnMs = 0, holdOffMs = 0;
    double lengthMs() const { return (static_cast<double>(up.size() + down.size())) * stepMs + holdOnMs + holdOffMs; }
};

// Steps from 0 up to exactly target: linear adds rate (at least 1), so target 10 at rate 4 gives
// 4, 8, 10; exponential adds v * rate / 64, at least 1, so it starts slowly. A target of 0 gives
// no steps.
std::vector<int> ramp(int target, int rate, bool exponential)
{
    std::vector<int> steps;
    int v = 0;
    while (v < target) {
        v = std::min(target, v + (exponential ? std::max(1, v * rate / 64) : std::max(1, rate)));
        steps.push_back(v);
    }
    return steps;
}

GradationState gradation(const std::vector<uint8_t> &regs, int first, int group, bool exponential)
{
    // Each group has four registers from first + 4 * group: ramp, step time, hold and current.
    const auto r = [&](int i) { return regs[static_cast<size_t>(first + 4 * group + i)]; };
    const uint8_t rampReg = r(0), step = r(1), hold = r(2), current = r(3);
    GradationState g;
    // Bit 6 picks 8 ms or 0.5 ms units, times the low six bits plus one: 0x45 gives 8 x 6 = 48 ms.
    g.stepMs = (step & 0x40 ? 8.0 : 0.5) * ((step & 0x3F) + 1);
    const int rate = rampReg & 0x3F;
    // Bit 7 enables the rise and bit 6 the fall; bits 5..0 are the rate.
    if (rampReg & 0x80)
        g.up = ramp(current, rate, exponential);
    if (rampReg & 0x40) {
        g.down = ramp(current, rate, exponential);
        std::reverse(g.down.begin(), g.down.end());
        for (int &v : g.down)
            v = current - v;  // falling from the group current towards 0
    }
    // The hold-on index in bits 5..3 counts only with bit 7, the hold-off index in bits 2..0 only
    // with bit 6: 0xA0 holds on for 1 s (index 4) and off for 0.
    g.holdOnMs = hold & 0x80 ? kHoldSeconds[(hold >> 3) & 7] * 1000.0 : 0.0;
    g.holdOffMs = hold & 0x40 ? kHoldSeconds[hold & 7] * 1000.0 : 0.0;
    return g;
}

}  // namespace

int64_t PwmLedDriverDevice::cycleLengthMs(int group) const
{
    // MODE2 bit 2 selects the exponential ramp.
    const auto g = gradation(regs_, map_.gradation0, group, regs_[kMode2] & 0x04);
    // Rounded up and at least 1 ms, so the modulo and the running check never work with a zero
    // length.
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(g.lengthMs())));
}

bool PwmLedDriverDevice::gradationRunning(int group) const
{
    // Only maps with gradation registers run a gradation.
    if (map_.gradation0 < 0)
        return false;
    const uint8_t cntl = regs_[static_cast<size_t>(map_.gradation0 + 22)];
    if (!(cntl & (2 << (2 * group))))
        return false;
    if (cntl & (1 << (2 * group)))
        return true;  // continuous
    // A single cycle runs for one cycle length from the last start-bit write.
    return now() - gradStart_[static_cast<size_t>(group)] < cycleLengthMs(group);
}

int PwmLedDriverDevice::gradationCurrent(int group) const
{
    if (!gradationRunning(group))
        return 0;
    const auto g = gradation(regs_, map_.gradation0, group, regs_[kMode2] & 0x04);
    const int current = regs_[static_cast<size_t>(map_.gradation0 + 4 * group + 3)];
    // Time within the cycle: with 48 ms steps and a 3-step rise, t = 100 ms falls on up[2].
    double t = std::fmod(static_cast<double>(now() - gradStart_[static_cast<size_t>(group)]),
                         static_cast<double>(cycleLengthMs(group)));
    const double upMs = static_cast<double>(g.up.size()) * g.stepMs;
    if (t < upMs)
        return g.up[static_cast<size_t>(t / g.stepMs)];
    t -= upMs;
    if (t < g.holdOnMs)
        return current;
    t -= g.holdOnMs;
    const double downMs = static_cast<double>(g.down.size()) * g.stepMs;
    if (t < downMs)
        return g.down[static_cast<size_t>(t / g.stepMs)];
    // After the fall comes the hold-off part of the cycle, which gives 0.
    return 0;
}

}  // namespace tarrow::sim
