#include "engine/platform/input/QelSDirectInput.h"

#include "engine/platform/input/QelSInputEng.h"
#include "port/input/QelPortPad.h"

namespace {
bool povIn(uint32_t pov, uint32_t a, uint32_t b, uint32_t c) { return pov == a || pov == b || pov == c; }
}  // namespace

void applyJoyState(QelInputDevice& d, const QelJoyState& s) {
  for (int i = 0; i < 48; ++i) d.previous[i] = d.current[i];
  for (int i = 0; i < 32; ++i) d.current[i] = (s.buttons[i] & 0x80) ? 1 : 0;
  // 64 is the dead zone of the sticks, 120 the trigger point of Z.
  const uint32_t pov = s.pov[0];
  const bool dirs[16] = {
      s.x < -64, s.x > 64, s.y < -64, s.y > 64,
      s.z >= 120, s.z <= -120, s.rx < -64, s.rx > 64,
      s.ry < -64, s.ry > 64, s.rz == -127, s.rz == 127,
      povIn(pov, 0, 4500, 31500), povIn(pov, 4500, 9000, 13500),
      povIn(pov, 13500, 18000, 22500), povIn(pov, 22500, 27000, 31500),
  };
  for (int i = 0; i < 16; ++i) d.current[32 + i] = dirs[i] ? 1 : 0;
  d.axes[0] = static_cast<float>(s.x) / 127.0f;
  d.axes[1] = static_cast<float>(s.rx) / 127.0f;
  d.axes[2] = static_cast<float>(s.y) / -127.0f;
  d.axes[3] = static_cast<float>(s.ry) / -127.0f;
}

void releaseJoyDevice(QelInputDevice& d) {
  for (int i = 0; i < 48; ++i) {
    d.previous[i] = d.current[i];
    d.current[i] = 0;
  }
  for (float& a : d.axes) a = 0.0f;
}

QelSDirectInput::QelSDirectInput() = default;

QelSDirectInput::~QelSDirectInput() {
  mDevices.clear();
  if (mCreated) qelPortPadQuit();
}

bool QelSDirectInput::createDevice() {
  mCreated = qelPortPadInit();
  return mCreated;
}

void QelSDirectInput::enumerateDevices() {
  if (!mCreated) return;
  for (const QelPadInfo& info : qelPortPadEnumerate()) {
    std::unique_ptr<QelPortPad> pad = QelPortPad::open(info.index);
    // A pad that cannot be opened is skipped; the ids of the others stay
    // consecutive because the id comes from the list length.
    if (!pad) continue;
    pad->acquire();
    if (mInputEngine) {
      mInputEngine->addDevice(kQelFirstPadDevice + static_cast<int32_t>(mDevices.size()), QelString(info.name));
    }
    mDevices.push_back(std::move(pad));
  }
}

void QelSDirectInput::update() {
  if (mInputEngine == nullptr) return;
  for (size_t n = 0; n < mDevices.size(); ++n) {
    const int32_t id = kQelFirstPadDevice + static_cast<int32_t>(n);
    // The default record answers for absent ids and must stay all zero.
    if (!mInputEngine->hasDevice(id)) continue;
    QelInputDevice& d = mInputEngine->findDevice(id);
    QelJoyState s;
    mDevices[n]->poll();
    bool ok = mDevices[n]->getState(s);
    if (!ok && mDevices[n]->acquire()) ok = mDevices[n]->getState(s);
    if (ok) applyJoyState(d, s);
    else releaseJoyDevice(d);
  }
}
