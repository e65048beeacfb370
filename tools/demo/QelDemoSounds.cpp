#include "tools/demo/QelDemoSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/sound/QelSSoundEng.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/sound/QelSoundWriter.h"

namespace qeldemo {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

std::vector<int16_t> music(const std::vector<double>& notes, double noteSeconds, double amplitude) {
  const size_t per = size_t(kSampleRate * noteSeconds);
  std::vector<int16_t> pcm(per * notes.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double hz = notes[i / per];
    const double local = double(i % per) / per;
    const double env = std::min(1.0, local * 20) * std::min(1.0, (1 - local) * 6);
    pcm[i] = int16_t(amplitude * env * (std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 0.5 * t)));
  }
  return pcm;
}

namespace {

// A cue's shape: a tone gliding from `from` to `to` Hz, wobbling by `wobble`
// Hz six times a second, mixed with `noise` parts of soft noise; a soft
// attack and a decay unless it loops.
struct Shape {
  double from, to, seconds, amplitude;
  bool loop = false;
  double wobble = 0;
  double noise = 0;
  // A tune instead: these notes, each `seconds` long.
  std::vector<double> notes = {};
};

std::vector<int16_t> render(const Shape& s) {
  if (!s.notes.empty()) return music(s.notes, s.seconds, s.amplitude);
  std::vector<int16_t> pcm(size_t(kSampleRate * s.seconds));
  double phase = 0, soft = 0;
  uint32_t seed = 0x2545F491u;
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = double(i) / kSampleRate, u = double(i) / double(pcm.size());
    const double hz = s.from + (s.to - s.from) * u + s.wobble * std::sin(2 * kPi * 6 * t);
    phase += 2 * kPi * hz / kSampleRate;
    const double env = s.loop ? 1.0 : std::min(1.0, i / 64.0) * std::min(1.0, (1 - u) * 6);
    double wave = std::sin(phase) + 0.3 * std::sin(3 * phase);
    if (s.noise > 0) {
      seed = seed * 1664525u + 1013904223u;
      soft += 0.35 * ((double(seed >> 8) / double(1u << 24)) * 2 - 1 - soft);
      wave = (1 - s.noise) * wave + s.noise * 2.5 * soft;
    }
    pcm[i] = int16_t(std::clamp(s.amplitude * env * wave, -32767.0, 32767.0));
  }
  return pcm;
}

// The families the table picks from.
Shape blip(double hz, double seconds = 0.07) { return {hz, hz, seconds, 6000}; }
Shape glide(double from, double to, double seconds, double amplitude = 6000) { return {from, to, seconds, amplitude}; }
Shape shot(double hz, double seconds = 0.12) { return {hz, hz * 0.5, seconds, 7000, false, 0, 0.25}; }
Shape heavyShot(double hz) { return {hz, hz * 0.4, 0.2, 8000, false, 0, 0.5}; }
Shape hit(double hz, double seconds = 0.12) { return {hz, hz * 0.5, seconds, 8000, false, 0, 0.6}; }
Shape boom(double seconds) { return {140, 40, seconds, 9000, false, 0, 0.85}; }
Shape door(double hz, double seconds = 0.3) { return {hz, hz * 0.7, seconds, 7000, false, 6, 0.35}; }
Shape hum(double hz, double noise = 0.1) { return {hz, hz, 0.25, 4000, true, hz * 0.1, noise}; }
Shape pickUp(double hz) { return {hz, hz * 2, 0.18, 6000}; }
Shape jingle(double hz) { return {hz, hz * 2, 0.4, 6000, false, 20}; }
Shape jump(double hz) { return {hz, hz * 2, 0.12, 6000, false, 0, 0.15}; }
Shape land(double hz, double seconds = 0.1) { return {hz, hz * 0.6, seconds, 7000, false, 0, 0.5}; }
Shape splash(double seconds = 0.25) { return {400, 200, seconds, 7000, false, 0, 0.9}; }
Shape voice(double hz) { return {hz, hz * 0.7, 0.25, 6000, false, 25}; }
Shape burst(double hz, double seconds) { return {hz, hz, seconds, 6000, false, 0, 0.8}; }
Shape step(double hz) { return {hz, hz * 0.8, 0.05, 5000, false, 0, 0.5}; }
Shape silence() { return {0, 0, 0.05, 0}; }
Shape tune(std::vector<double> notes, double noteSeconds, bool loop) {
  return {0, 0, noteSeconds, 4000, loop, 0, 0, std::move(notes)};
}

struct Entry {
  uint32_t key;
  Shape shape;
};

// Every sound the game plays from the title through the first area that the
// common and area groups do not carry, by what the game calls it. Loops are
// the sounds the game holds and stops itself.
const std::vector<Entry>& table() {
  static const std::vector<Entry> kTable = {
      // The menus, windows and prompts.
      {0x90ECAD97u, glide(660, 440, 0.1)},             // cancel
      {0x98FA71CFu, {150, 140, 0.15, 6000, false, 0, 0.4}},  // refused
      {0xA4611583u, blip(990, 0.06)},                  // page, map change
      {0x0955FF44u, glide(600, 200, 0.2)},             // deleted
      {0x8F602FA0u, pickUp(700)},                      // copied
      {0x10CD29FAu, blip(1200, 0.04)},                 // talk page
      {0xE6AB987Cu, glide(400, 800, 0.1)},             // talk window opens
      {0xFA2702CCu, glide(800, 400, 0.1)},             // talk window closes
      {0xD8449A98u, glide(500, 1000, 0.12)},           // in-game menu opens, resume
      {0x363A1E80u, jingle(520)},                      // saved
      {0x7DC321C6u, glide(600, 900, 0.1)},             // cockpit menu opens
      {0x536D8444u, blip(760, 0.05)},                  // cockpit cursor
      {0x2AD23334u, glide(300, 900, 0.15)},            // dash gauge filled
      {0x15C434CAu, glide(450, 900, 0.12)},            // planet map panel opens, new planet
      {0xEAB519C2u, glide(900, 450, 0.12)},            // planet map panel closes
      // The road into play: the descent, warps, doors, calls.
      {0x43B28071u, {300, 900, 0.5, 6000, false, 30, 0.6}},  // descent
      {0x7314FEEAu, {900, 300, 0.5, 6000, false, 30, 0.6}},
      {0xC1B0101Au, {200, 100, 0.5, 6000, false, 10, 0.6}},
      {0x0B6D5E09u, {200, 1200, 0.4, 6000, false, 40}},      // warp
      {0x9FF3C8E6u, door(80, 0.4)},                          // boss room door
      {0xF2B63D1Cu, blip(700, 0.15)},                        // talk call in the side stage
      {0xED29AD62u, {880, 880, 0.3, 6000, false, 100}},      // receiver call
      {0x4CD5412Eu, glide(900, 500, 0.3)},                   // alarm
      {0xEAAD6D5Cu, glide(500, 1500, 0.3)},                  // purified
      // The planet map: its tune, the ship's engine standing and
      // cruising, the cursor over a planet or hole, a planet's appearance,
      // the decide, and the Sorrim ship's engine and its contact.
      {0x411B8BCBu, tune({261.6, 329.6, 392.0, 523.3, 392.0, 329.6, 293.7, 349.2}, 0.25, true)},
      {0xAF3B02BEu, hum(90, 0.05)},
      {0x345835E7u, hum(140, 0.2)},
      {0xB0625F61u, blip(990, 0.05)},
      {0xE7C4960Bu, glide(300, 1200, 0.5)},
      {0x6C8C2638u, glide(700, 1400, 0.12)},
      {0x8492AD81u, hum(70, 0.4)},
      {0xA125CBD3u, hit(180, 0.3)},
      // Music: the dungeon, the rush and the bosses.
      {0x08DFD8FBu, tune({220.0, 261.6, 293.7, 261.6, 246.9, 293.7, 329.6, 293.7}, 0.25, true)},  // dungeon
      {0xA2A9DF27u, tune({146.8, 174.6, 146.8, 196.0, 146.8, 174.6, 220.0, 207.7}, 0.2, true)},  // boss fight
      {0xC8DBD406u, tune({164.8, 164.8, 196.0, 164.8, 220.0, 196.0, 174.6, 155.6}, 0.2, true)},  // rush
      {0xC65C2206u, tune({130.8, 155.6, 130.8, 185.0, 130.8, 155.6, 196.0, 185.0}, 0.2, true)},  // boss
      {0x64154459u, tune({196.0, 246.9, 293.7, 246.9, 220.0, 277.2, 329.6, 277.2}, 0.25, true)},  // area E's talks
      {0xE7FE812Fu, glide(520, 1040, 0.15)},           // a thought in area E's talks
      // The fourth boss: the body's howl and its change of heads, held while
      // they turn, a head's roar and its charge, held until the beam fires.
      {0x44E8306Bu, glide(180, 90, 0.8, 8000)},
      {0x95206A51u, {120, 120, 0.5, 5000, true, 20}},
      {0x9FDB8A8Fu, {240, 120, 0.6, 7000, false, 30, 0.5}},
      {0xBA7ECA55u, {300, 300, 0.5, 4000, true, 40}},
      {0x2678346Fu, tune({110.0, 130.8, 146.8, 130.8, 110.0, 98.0, 110.0, 123.5}, 0.2, true)},  // later bosses
      {0xF57A5528u, tune({523.3, 659.3, 784.0, 1046.5}, 0.3, false)},  // the boss's end, once
      {0x0D096EB9u, tune({196.0, 246.9, 293.7, 392.0, 293.7, 246.9, 220.0, 261.6}, 0.25, true)},  // a story's picture
      {0x7BA45DEAu, tune({174.6, 207.7, 261.6, 207.7, 196.0, 233.1, 293.7, 233.1}, 0.25, true)},  // area F's talks
      {0x3552DE90u, {660, 1320, 0.6, 6000, false, 30}},  // a revelation in a story's picture
      // The rooms without a tune of their own, side and top view.
      {0x93785D2Eu, tune({196.0, 233.1, 261.6, 233.1, 196.0, 174.6, 196.0, 220.0}, 0.25, true)},
      {0xAB19D750u, tune({174.6, 207.7, 233.1, 207.7, 174.6, 155.6, 174.6, 196.0}, 0.25, true)},
      // The guest: the Cantra song, the support unit's weapon switch, the
      // HookVertex thread and marker, the death, the TwinRuin hit, the ripple.
      {0xF7A4145Cu, tune({392.0, 493.9, 587.3, 493.9, 440.0, 523.3, 659.3, 587.3}, 0.25, true)},
      {0x465C2591u, blip(1320, 0.05)},
      {0x5C9F10D6u, glide(800, 1600, 0.1)},
      {0x8ED6844Au, glide(1600, 800, 0.1)},
      {0x36AC7852u, blip(1100, 0.08)},
      {0x4B19CBB8u, boom(0.6)},
      {0xFA51F408u, hit(330)},
      {0x23F70DB5u, splash(0.2)},
      // The guest on foot: its moves, reloads, laser, lock and Fumiro.
      {0x31A786B3u, hum(520, 0.3)},         // RiftSprint loop
      {0x5E2B66E0u, glide(700, 600, 0.3)},  // hover
      {0x229FF5B9u, glide(300, 900, 0.15)}, // ground dash
      {0x8E52A4ACu, glide(400, 1200, 0.3)}, // reload
      {0xE668F09Cu, boom(0.4)},             // reload crash landing
      {0x9ACDF20Fu, hit(700)},              // enemy touch
      {0x6A118808u, voice(300)},            // damage
      {0xFBD041FEu, voice(220)},            // death
      {0xB3503B35u, jump(500)},             // jump
      {0xDF173BC0u, land(300)},             // landing, wall kick
      {0x852CAFC3u, shot(1400, 0.08)},      // photon laser
      {0x3AF49C07u, blip(1500, 0.1)},       // lock-on
      {0x311B0D88u, glide(1200, 400, 0.25)},  // Fumiro
      // The guest's attack kit: the PibBo's transformation and return, the
      // FlintNova charge and lock, the HookVertex hook, the mines, the wind,
      // the TideSnare and the HookVertex dash.
      {0x96897335u, glide(300, 900, 0.3)},   // transform
      {0x0C30B3D6u, blip(1600, 0.1)},        // transformed
      {0x61F9C7D9u, glide(900, 300, 0.3)},   // return
      {0xACF9843Du, hum(660, 0.3)},          // FlintNova charge loop
      {0x7F2D35CFu, hum(880, 0.3)},          // FlintNova lock loop
      {0x6DC83CF4u, hit(900)},               // HookVertex hook
      {0xF1BCC666u, shot(600, 0.08)},        // GlowTrap mine
      {0xE799C51Du, boom(0.4)},              // GlowTrap blast
      {0x3206FC6Cu, glide(200, 800, 0.3)},   // GustCoil
      {0x82AFB8BCu, shot(1000, 0.08)},       // TideSnare
      {0xBF8107CEu, glide(600, 1400, 0.15)}, // HookVertex dash
      {0x37D3185Au, glide(500, 1100, 0.2)},  // TideSnare catch: the water bubble
      {0x9B08C3F0u, boom(0.25)},             // the bubble bursts
      // The guest in the top view: its damage.
      {0xBC3601FAu, voice(320)},            // damage
      // The top-view guest's EX weapons: RingBlade's volley and hits, the
      // SilkPike lance's launch and end, KissOfCantra's charge, shots and
      // hits.
      {0xBA363F91u, glide(900, 1500, 0.12)}, // RingBlade volley
      {0x955B96C7u, hit(700)},              // RingBlade hit
      {0x6FE659ADu, hit(1100)},             // RingBlade hit in a cloth stop
      {0xEA873B03u, shot(1400, 0.06)},       // SilkPike launch
      {0x1395A26Fu, blip(500, 0.05)},       // SilkPike end
      {0x7161CB81u, glide(300, 900, 0.5)},   // KissOfCantra charging
      {0x71DA7CE6u, blip(1500, 0.1)},       // KissOfCantra charged
      {0xE770CCE3u, boom(0.3)},             // KissOfCantra charged shot
      {0x525EBD4Au, shot(800, 0.1)},         // KissOfCantra shot
      {0x8FFEE621u, hit(500)},              // KissOfCantra hit
      {0x72300C5Eu, hit(300)},              // KissOfCantra charged hit
      // TwinRuin: its start and the light's rise, the images' take-off,
      // their approach, the pilot's landing and the end.
      {0x43671583u, glide(400, 1200, 0.2)},  // TwinRuin start
      {0x8B43E5A5u, glide(1200, 2400, 0.3)}, // TwinRuin light
      {0x288ED61Cu, glide(800, 1600, 0.12)}, // TwinRuin take-off
      {0x9570BEA9u, shot(1800, 0.08)},       // TwinRuin approach
      {0x57AAEBD3u, blip(600, 0.06)},       // TwinRuin landing
      {0xE5061C23u, blip(900, 0.08)},       // TwinRuin end
      // The main tank.
      {0x6812892Au, door(110)},             // door, gate
      {0x4B878B73u, {300, 200, 0.12, 6000, false, 0, 0.3}},  // boarding, getting off
      {0xF8B41EC4u, hit(220)},              // damage
      {0x78C19C5Fu, boom(0.5)},             // destroyed
      {0x4AA23991u, jump(200)},             // jump
      {0x76693A1Cu, land(120)},             // landing
      {0xBB490C11u, splash()},              // splash
      {0x2E13D959u, glide(1000, 1400, 0.06)},  // aim
      {0x4334F4A2u, {300, 150, 0.3, 6000, false, 20}},  // exhausted
      {0xC7D9BC1Bu, land(140)},             // hard landings, by height
      {0xC7D9B8CDu, land(110, 0.15)},
      {0xC7D9B840u, land(80, 0.2)},
      {0x1C7EAE1Fu, heavyShot(500)},        // Crush
      {0xBD0D7D44u, shot(300)},             // Crush, exhausted
      {0x72047838u, shot(900, 0.07)},       // Auto
      {0xBDB89A6Au, heavyShot(700)},        // Revolver
      {0xCD633B88u, {300, 900, 0.25, 6000, false, 0, 0.4}},  // missile
      {0xBB8AAD80u, {200, 600, 0.3, 7000, false, 0, 0.7}},   // burn dash
      {0x2B84E851u, hit(300)},              // burn bounce
      {0xF0E5A7CAu, glide(1200, 800, 0.08)},  // cling
      {0xC1F924EEu, hit(200)},              // kick
      // The tank's special weapons.
      {0x4D9448BDu, glide(500, 300, 0.15)},  // Repulsion thrown
      {0x066EBF9Cu, glide(300, 700, 0.2)},   // Repulsion grows (its blast is the bombs')
      {0x72385601u, boom(0.7)},              // Impact, recharge flash
      {0xDC89C588u, burst(500, 0.1)},        // drill debris
      {0x63997BF4u, hum(180, 0.4)},          // Spiral drill
      {0x654CA4C7u, glide(200, 500, 0.3)},   // FullAB ball
      {0xE83F3232u, hum(300)},               // FullAB charge by level
      {0xFFCE4BC3u, hum(400)},
      {0x175D6554u, hum(500)},
      {0x2EEC7EE5u, hum(650)},
      {0x1FC7881Eu, glide(800, 1600, 0.3)},  // FullAB full
      {0x1E1095B0u, heavyShot(600)},         // FullAB beams by level
      {0x1E39CEA8u, heavyShot(500)},
      {0x1E65CB61u, heavyShot(400)},
      {0xD9ADA371u, hum(120, 0.6)},          // FullAB great beam
      {0x1EBBF511u, boom(0.9)},
      // The third vehicle's shots.
      {0x66B38005u, {300, 900, 0.25, 6000, false, 0, 0.4}},  // missile salvo
      {0x6A9E0BAAu, glide(700, 350, 0.2)},   // binding shell
      {0x84755A34u, burst(900, 0.2)},        // spark
      {0xE713DF6Cu, hum(90, 0.5)},          // dive jet
      {0x9BDABF61u, burst(300, 0.15)},      // dust
      {0x5D993FB6u, {200, 500, 0.25, 6000, false, 0, 0.7}},  // boost
      {0x84206029u, hum(220)},              // second vehicle's charge
      {0xB07EAA39u, hum(140, 0.6)},         // thruster
      // The pilots on foot.
      {0x28FA3FC6u, voice(500)},            // side damage
      {0x4D19A298u, voice(520)},            // top damage
      {0xB11EA291u, voice(400)},            // first pilot down
      {0x4947204Au, voice(700)},            // second pilot down
      {0x82FF3FC3u, jump(400)},             // jump
      {0xAEC6404Eu, land(200, 0.06)},       // landing
      {0xF3A61243u, splash(0.15)},          // splash, ripple
      {0xA0749854u, shot(1200)},            // gun
      {0xE5D17A89u, hit(400)},              // punch
      {0xFA84E97Bu, glide(400, 1200, 0.3)},  // special
      {0x95DC0264u, glide(1200, 600, 0.25)},  // special, late
      {0x2048C2B9u, glide(900, 300, 0.3)},  // unchain ends
      {0x95DC063Fu, splash(0.2)},           // unchain ripple
      {0x221B540Bu, hit(600, 0.08)},        // paw
      {0xC45257F0u, hum(330)},              // counter light
      {0x1E32CE95u, pickUp(800)},           // life shell
      {0xCC9D26EEu, hum(260)},              // charge
      {0xE42C407Fu, hum(520)},              // full charge
      {0xED1A4200u, glide(700, 1400, 0.2)},  // mantle
      // The pilots' shots.
      {0xE593BF1Cu, shot(1500, 0.08)},      // stinger
      {0xAA3FAA2Cu, {1600, 400, 0.12, 6000, false, 0, 0.3}},  // whip
      {0x1F58E219u, heavyShot(900)},        // charged shots
      {0x1F58E4DAu, heavyShot(800)},
      {0x1F58E0FFu, heavyShot(600)},
      {0x0C82A49Bu, shot(1000)},            // wide shots
      {0x0C82A14Du, shot(900)},
      {0x0C82A0C0u, shot(800)},
      {0xC77BA739u, shot(1300)},            // persister
      {0x95284CA8u, shot(700, 0.15)},       // absorber
      {0x7FCD559Bu, blip(1800, 0.05)},      // persister bounce
      {0x48B405B9u, hum(600, 0.5)},         // spray
      {0x48B1DF7Eu, glide(600, 300, 0.1)},  // spray ends
      {0x2E62AD20u, shot(1100)},            // buster
      {0xE2AE8AEEu, boom(0.3)},             // bomb
      {0x02B9A584u, glide(600, 1200, 0.2)},  // top-view sub-weapon, absolute field
      {0x0ADD3D64u, glide(1200, 600, 0.2)},  // reactive field
      {0x76E4E58Cu, glide(300, 900, 0.15)},  // field on
      {0x7C102762u, glide(900, 300, 0.15)},  // field off
      {0x3C2D928Au, glide(500, 200, 0.2)},  // grenade
      {0x5880E2B6u, blip(1600, 0.1)},       // flash
      {0x403FCAD8u, land(300, 0.08)},       // mine laid
      {0xE3943F24u, hum(800, 0.2)},         // mines linked
      {0x10B8EC06u, glide(200, 800, 0.3)},  // sphere
      {0x88C88888u, glide(600, 100, 0.3)},  // fire fades
      {0xED5632CCu, boom(0.4)},             // blast
      {0x145F4024u, glide(400, 900, 0.1)},  // second top-view sub-weapon starts
      {0x829CC1BAu, hum(450, 0.3)},         // runs
      {0xB76DFC2Bu, glide(900, 400, 0.1)},  // ends
      {0xC5D8A845u, shot(800)},             // striker
      {0xC77D7AE4u, {1500, 1200, 0.08, 6000, false, 0, 0.3}},  // guarded
      {0xAF740BE4u, heavyShot(500)},        // the top-view pilot's striker
      {0xA34C71EAu, glide(300, 150, 0.15)},  // misses
      {0xCBEB35B0u, hit(450)},              // attacker
      {0xC269A9F1u, glide(350, 180, 0.15)},  // misses
      {0x7DE04B15u, land(160)},             // the third vehicle bounces
      {0xC0286FB5u, blip(1200, 0.04)},      // pause monitor talk
      // Hits, ailments and deaths.
      {0xD60F5BEEu, {1500, 1200, 0.08, 6000, false, 0, 0.3}},  // guard
      {0xC0A4D8A2u, hit(300)},              // damage
      {0xBA5DE725u, boom(0.3)},             // death
      {0xF14A1055u, glide(2000, 1500, 0.2)},  // frozen
      {0xBA53D584u, boom(0.35)},            // bomb blast
      {0x19E7BC7Fu, boom(0.6)},             // huge death
      {0x74E51C43u, {150, 600, 0.4, 6000, false, 30}},  // gate opens
      {0x75AD2612u, silence()},             // silence
      {0xCCCCD361u, hum(1000)},             // stun
      {0x6AA90E08u, hum(1400, 0.3)},        // hyper stun
      {0xC02A5ADCu, burst(2000, 0.2)},      // electrical
      {0x17911D3Eu, burst(200, 0.25)},      // flame
      {0xA7B25691u, glide(1800, 2400, 0.2)},  // freeze
      // The enemies.
      {0xD41917C9u, hit(250)},              // S01 blow
      {0xF3045A55u, hit(350)},              // S01 kick
      {0x4C3C0EB7u, land(130)},             // S01 kick landing
      {0x33524508u, burst(900, 0.1)},       // S02 scratch
      {0x75A212D4u, jump(300)},             // S02 jump
      {0xA169135Fu, land(150)},             // S02 landing
      {0x294E584Au, land(90, 0.2)},         // S02 big landing
      {0xBB516FEBu, step(180)},             // S02 footstep
      {0x477E8762u, shot(600)},             // S02 shot
      {0x8156957Eu, {1300, 1000, 0.08, 6000, false, 0, 0.3}},  // S03 guard
      {0x418A2E19u, glide(300, 700, 0.1)},  // S03 bubble
      {0xDE528A43u, land(140)},             // S03 landing
      {0x83CAE916u, step(220)},             // S05 footstep
      {0x3E1B8BFFu, jump(350)},             // S05 hop
      {0x1AB8C2C3u, {120, 240, 0.3, 7000, false, 0, 0.5}},  // S09 rush
      {0xFAEF7CA9u, boom(0.3)},             // S09 breaks
      {0x8A281FBBu, shot(550)},             // S10 release
      {0xE9287003u, glide(500, 900, 0.12)},  // S10 capsule launch
      {0x78A38F0Eu, hit(600)},              // S10 shot bounce
      {0xD417C276u, hit(900)},              // launched capsule bounce
      {0x7DA3488Eu, glide(700, 300, 0.15)},  // bell shell drop
      {0x81D89638u, shot(700)},             // T02 shot
      {0x05D7CB11u, glide(800, 200, 0.2)},  // T02 vanishes
      {0x5D60BF31u, hum(110, 0.3)},         // T02 moving
      {0xE1681426u, shot(500)},             // enemy shell, T07 volley
      {0xE16814B3u, shot(650)},             // enemy shell through
      {0x4C102CA7u, glide(300, 900, 0.15)},  // T05 tentacle out
      {0x4E652AE2u, hit(200)},              // T05 catches
      {0x4404631Cu, glide(200, 80, 0.4)},   // T05 swells
      {0xEB6BC53Bu, glide(150, 500, 0.3)},  // T05 opens
      {0x5C7DCD16u, hum(260, 0.4)},         // T05 swarm
      {0xB8F992D4u, glide(350, 1000, 0.15)},  // T06 tentacle out
      {0xBB4E910Fu, hit(230)},              // T06 catches
      {0xDC2CE0D5u, glide(220, 90, 0.4)},   // T06 swells
      {0x839442F4u, glide(170, 550, 0.3)},  // T06 opens
      {0x9725649Bu, glide(90, 300, 0.25)},  // T13 rises
      {0xC6D9875Eu, hum(70, 0.6)},          // T13 moving
      {0x97269764u, blip(700, 0.1)},        // T13 attack sign
      {0x6F6E99B4u, land(120)},             // T13 attack end
      {0xE3529886u, glide(300, 90, 0.25)},  // T13 sinks
      {0x2D23E512u, hit(420)},              // crystal block shatters
      {0xF5D17783u, land(90)},              // crystal block settles into a pit
      {0xAAABC669u, shot(650)},             // S04 shot
      {0x1AE64150u, blip(900, 0.1)},        // S04 sign
      {0x5EB7DC36u, shot(500, 0.2)},        // S04 volley
      {0xEBA26B5Du, jump(320)},             // S04 hop
      {0x951F57B1u, glide(600, 300, 0.12)},  // S04 shell release
      {0x15CBC647u, shot(450)},             // S12 shot
      {0xDA260F72u, burst(600, 0.15)},      // S12 split
      {0xDCD4DFB1u, glide(500, 250, 0.15)},  // S12 split ends
      {0x6DF66ADFu, land(130)},             // S12 landing
      {0x20DBE3DAu, burst(400, 0.3)},       // S06 calls a sandstorm
      {0x90CEFEC6u, glide(1600, 2200, 0.2)},  // S06 calls an ice storm
      {0x718E88E5u, {200, 100, 0.5, 6000, false, 20, 0.8}},  // S06 storm blows
      {0x22362F95u, glide(200, 500, 0.3)},  // S07 grows
      {0xA8E8AAF0u, glide(600, 300, 0.08)},  // S07 ducks
      {0x0E3BE292u, hum(300, 0.3)},         // S08 repairing
      {0x7A2D1EA2u, hum(500, 0.4)},         // S08 flaring
      {0x41E5816Au, glide(300, 800, 0.2)},  // S08 regrows a cell
      {0x00678334u, glide(400, 1000, 0.2)},  // S14 unmasks, SP form
      {0x2315CF5Du, glide(300, 900, 0.2)},  // S14 unmasks, HP form
      {0x321A444Fu, glide(200, 600, 0.15)},  // S14 attack in
      {0x499131A4u, glide(600, 200, 0.15)},  // S14 attack out
      {0x479482F9u, jump(380)},             // S14 hop
      {0x735B8384u, land(150)},             // S14 landing
      {0xAFF22C39u, splash(0.12)},          // S14 swims
      {0x25462D51u, hum(700, 0.3)},         // S14 beam
      {0xD3ACF7E7u, hit(500)},              // S15 grabs
      {0x6EA13F7Fu, hum(240, 0.3)},         // S15 group flying
      {0xAA86DA1Eu, hum(320, 0.2)},         // S15 flying
      {0xD6115904u, burst(800, 0.2)},       // S15 scatters
      {0x13844C9Du, land(100)},             // boss rock bounces
      {0xA467ED3Bu, land(80, 0.2)},
      {0x3CD007C0u, hit(350)},              // mid-boss minion catches
      {0xC1EE2DFDu, hum(900, 0.2)},         // mid-boss minion's fuse
      {0xC9233F6Du, hum(150, 0.4)},         // mid-boss minion moving
      {0x1CC9E62Cu, jump(260)},             // T09 hop
      {0x5FCB9E12u, glide(400, 1600, 0.3)},  // T09 super
      {0xED06BB04u, hum(100, 0.4)},         // T11 moving
      {0x4B1CC922u, burst(700, 0.15)},      // T14 bursts
      {0xF24CB074u, glide(300, 600, 0.15)},  // T14 gives chase
      {0xA65BFCFAu, blip(500, 0.08)},       // T15 fire drop
      {0xA65BFEA1u, glide(1800, 2400, 0.2)},  // T15 freezes a cell
      {0xB4158B9Au, step(200)},             // T15 runs
      {0xC02F4589u, shot(400)},             // T15 fire shells
      {0xC02F4730u, shot(1400)},            // T15 ice shells
      {0xECD34782u, glide(700, 1100, 0.15)},  // T15 changes mode
      // The first boss.
      {0xA6481F2Bu, glide(200, 400, 0.3)},  // horde
      {0xD46BAA9Du, jump(150)},             // jump up
      {0xECC13293u, land(70, 0.3)},         // landing
      {0x06A98F1Fu, glide(900, 1300, 0.15)},  // strand
      {0x0AA8442Du, shot(800, 0.2)},        // web volley
      {0xE0944D28u, hum(400, 0.7)},         // yarn crackle
      {0x3C7BB900u, boom(0.8)},             // defeated
      // The second boss and its shots.
      {0xC93A3EC0u, step(90)},              // footfall
      {0xDE902009u, heavyShot(300)},        // rock thrown
      {0x5F297078u, burst(700, 0.15)},      // spikes
      {0xDEEFF080u, hum(500, 0.2)},         // rail gun charging
      {0x924106EDu, heavyShot(900)},        // rail gun fired
      {0x12F0EF23u, glide(1200, 600, 0.3)},  // freeze
      {0x619DAADAu, glide(900, 500, 0.2)},
      {0xB17B2092u, glide(100, 400, 0.4)},  // starting up
      {0x3DEC6BAEu, glide(200, 500, 0.25)},
      {0x1A5A5E39u, hum(60, 0.6)},          // sinking
      {0x69F8BF53u, boom(0.4)},             // bomb lands
      {0xB05C408Fu, burst(300, 0.3)},       // flame spread
      {0x28746B31u, glide(600, 300, 0.1)},  // spike in, out
      {0x261C10A4u, glide(300, 600, 0.1)},
      // The fourth and fifth bosses' shots.
      {0x79D53B05u, hum(350, 0.2)},         // energy ball charging
      {0x72C0C09Eu, shot(500)},             // released
      {0x864F441Du, glide(600, 300, 0.15)},  // thrown
      {0x6B3795C9u, hum(200, 0.3)},         // gravity beam hum
      {0xF6F956D3u, burst(200, 0.25)},      // pillar
      {0x16FC9863u, glide(800, 200, 0.2)},  // vanishes
      {0x9089C29Bu, hum(700, 0.3)},         // eye laser beam
      {0x673E02EFu, hum(450, 0.15)},        // eye laser charging
      {0xF88F71D5u, hit(200)},              // rock
      // The fifth boss's body.
      {0xEF4D0C46u, hum(60, 0.6)},          // creeps, rumbling
      {0x870C5852u, glide(300, 150, 0.2)},  // mouth opens
      {0xDD10AE24u, {120, 80, 0.6, 9000, false, 15, 0.5}},  // roar
      {0x01582DAEu, hum(90, 0.8)},          // rampage, eyes charging
      {0x0142711Cu, shot(600)},             // an eye fires
      {0x0B65E9C1u, glide(500, 150, 0.2)},  // laser ends
      {0x08C79BB0u, glide(150, 450, 0.3)},  // its minion grows
      // The mid-bosses and their shots.
      {0x433A0C42u, blip(600, 0.1)},        // A01 mine trigger
      {0x76F06B9Fu, hum(250, 0.2)},         // A01 rotation
      {0x8168AD6Cu, land(120)},             // A01 stands
      {0xC8444F65u, glide(400, 250, 0.15)},  // A02 egg
      {0xA4CF1E84u, hum(160, 0.3)},         // A02 flight
      {0x52D209AFu, {300, 900, 0.25, 6000, false, 0, 0.4}},  // A02 missile
      {0xD58F29DCu, burst(800, 0.12)},      // A02 egg hatches
      {0x5CA602E7u, jump(400)},             // A02 minion hops
      {0x282A995Cu, land(200)},             // A02 egg lands
      {0x695BB81Bu, glide(400, 900, 0.15)},  // D01 laser glow
      {0x00BBB091u, heavyShot(1000)},       // D01 laser beam
      {0x085C0352u, hit(500)},              // D01 striker shot ends
      {0xCE93DF74u, boom(0.35)},            // D01 blow
      {0xF30B3D32u, glide(900, 300, 0.3)},  // D01 dive
      {0x47533D79u, glide(400, 100, 0.4)},  // D01 sinks
      {0x653E2577u, glide(200, 700, 0.35)},  // D01 flies in
      {0xA5EC6B38u, {200, 600, 0.3, 7000, false, 0, 0.7}},  // D01 jet
      {0x135DB8E7u, step(160)},             // D01 step
      {0x6AB94B9Cu, boom(0.5)},             // D01 blast
      {0x224AA5A0u, door(90, 0.8)},         // D01 beaten: a far door grinds shut
      {0x5CCEDBFFu, glide(300, 80, 0.8)},   // and D01 makes off down the rails
      {0xA56F9B8Bu, burst(1200, 0.3)},      // D01 plasma spark
      {0xFE61219Cu, shot(750)},             // D01 striker volley
      {0x6E5EC54Eu, glide(500, 800, 0.15)},  // D01 minions called
      {0x72BBE656u, glide(300, 1200, 0.3)},  // D01 force shield
      {0x0728874Du, glide(1000, 1400, 0.06)},  // F01 aims
      {0x204A0F77u, door(150, 0.2)},        // F01 turns
      {0x60788D25u, land(90, 0.2)},         // F01 lands
      {0x068E0128u, heavyShot(450)},        // F01 main battery
      {0x2817C7B9u, door(200, 0.2)},        // F01 beam turns
      {0x4DA7ABDCu, jump(120)},             // F01 jumps
      {0x79076C88u, glide(600, 200, 0.4)},  // F01 cools down
      {0xA91824A7u, hit(180, 0.2)},         // F01 strikes
      {0xB1A85E15u, hum(130, 0.3)},         // F01 hovers
      {0xA0B7823Au, hum(240, 0.5)},         // F01 drills
      {0xD99A378Cu, glide(300, 900, 0.15)},  // F01 drill launched
      {0xF05C1C8Bu, hit(350)},              // F01 drill strikes
      {0x7499F321u, hum(420, 0.2)},         // F01 charges
      {0x9A48EDB9u, hum(600, 0.3)},         // F01 beam
      // Gimmicks and items.
      {0x0ABEB92Fu, burst(250, 0.2)},       // blocks break
      {0x035370A5u, burst(180, 0.15)},      // bedrock crumbles
      {0x8037B24Fu, glide(500, 1100, 0.3)},  // poison water purified
      {0xD7B120C4u, glide(200, 500, 0.4)},  // flower walker rises
      {0xCD3278C4u, land(90, 0.15)},        // lands
      {0xA16B7839u, glide(300, 700, 0.15)},  // jumps
      {0x70493B1Bu, glide(500, 200, 0.4)},  // sinks
      {0x4D43792Fu, hum(90, 0.5)},          // walks
      {0xCAF9C440u, glide(700, 1400, 0.3)},  // vehicle fetcher blooms
      {0x9D5870ECu, blip(500, 0.08)},       // switch pressed
      {0xA11C7F43u, blip(800, 0.05)},       // segment
      {0x94D363E9u, blip(300, 0.06)},       // lift rises
      {0x972BBE76u, blip(250, 0.06)},       // lift falls
      {0xDA66245Du, door(150, 0.25)},       // opens
      {0xC7C8B288u, burst(300, 0.25)},      // dividing rock breaks
      {0x8033A72Du, burst(200, 0.3)},       // fire shooter burns
      {0x2A3F644Du, glide(400, 200, 0.2)},  // fire shooter stops
      {0x27240810u, burst(1200, 0.1)},      // barrier cut
      {0x60D550C3u, glide(300, 700, 0.3)},  // barrier grows back
      {0x41E9067Au, {100, 90, 0.2, 6000, false, 0, 0.5}},  // push block pushed
      {0x9AA5799Eu, land(100)},             // push block lands
      {0xD531C3ACu, burst(250, 0.2)},       // push block breaks
      {0xDFAC0E2Eu, glide(500, 1100, 0.3)},  // push block purified
      {0xE88B9A90u, glide(900, 500, 0.15)},  // cloth stop wraps
      {0x69544AFAu, glide(500, 900, 0.15)},  // cloth stop lets go
      {0x714C5EC2u, burst(500, 0.2)},       // snow flow breaks
      {0x1EF706B9u, burst(400, 0.2)},
      {0xDA60C285u, glide(200, 400, 0.2)},  // rises
      {0x6ABAA031u, glide(400, 200, 0.2)},  // sinks
      {0xA4FAADE2u, blip(600, 0.1)},
      {0x8B59DF25u, hum(70, 0.4)},          // spawner door moving
      {0xCB5B5B0Bu, glide(500, 900, 0.2)},  // summon pad stepped on
      {0x678F4016u, hum(660, 0.5)},         // summon pad's beam
      {0x0D0C8808u, glide(900, 300, 0.4)},  // escape onto pad 01
      {0x36C0F2FCu, glide(300, 700, 0.3)},  // landing point shown
      {0xF77DD2E0u, blip(400, 0.1)},        // landed
      {0xE2A305CDu, pickUp(600)},           // small pick-ups
      {0xE2A2FC70u, pickUp(800)},
      {0x0B97A1EDu, pickUp(1000)},
      {0x904CE330u, pickUp(500)},
      {0x0916D21Eu, jingle(440)},           // items whose jingles the music waits for
      {0x629E2A33u, jingle(494)},
      {0x4BA8BD57u, jingle(523)},
      {0xC02A5B69u, jingle(587)},
      {0x37E0FFE5u, jingle(659)},
      {0x23288313u, jingle(392)},
      {0x82F78EBEu, jingle(349)},
      // The overlays: the boss gauge, the warning, the stage-start caption
      // and the special attack's charge, cut-ins and shot.
      {0x2D6CB02Au, {440, 440, 0.5, 5000, true, 40}},  // the gauge's fill
      {0x4B24709Au, glide(900, 500, 0.5, 7000)},       // siren
      {0x3BC6B9C4u, glide(700, 350, 0.5, 7000)},       // siren, MA
      {0xA76CE232u, glide(660, 990, 0.3)},             // the name
      {0x9A2AC915u, glide(520, 780, 0.3)},             // the name, MA
      {0xBF481F4Cu, glide(160, 80, 0.25, 9000)},       // stinger
      {0xB5E6F590u, glide(330, 660, 0.6)},             // the caption
      {0xB5E6F61Du, glide(990, 990, 0.4)},             // the caption's second cue
      {0x08110AE4u, glide(200, 800, 0.5)},             // the charge begins
      {0x31D4B1B1u, {120, 120, 0.6, 5000, false, 20}},
      {0xDD1A7867u, glide(600, 300, 0.4)},
      {0x220B08FEu, {110, 110, 0.5, 4000, true, 10}},  // the charge hum, rising
      {0x399A228Fu, {165, 165, 0.5, 4000, true, 15}},
      {0x51293C20u, {220, 220, 0.5, 4000, true, 20}},
      {0x68B855B1u, {330, 330, 0.5, 4000, true, 30}},
      {0x978CBE13u, glide(1320, 1320, 0.05, 4000)},    // a percent step
      {0x651C7F40u, glide(880, 1760, 0.4, 7000)},      // full charge
      {0xEF757F6Fu, glide(1760, 1760, 0.08, 4000)},    // the full charge's tick
      {0x1A8AB142u, {70, 70, 0.5, 5000, true, 8}},     // the red overlay
      {0x22D25EDEu, glide(400, 1200, 0.25)},           // a cut-in
      {0xFD7B69EAu, glide(1200, 400, 0.4)},            // the shot's cut-in
      {0xACC1BA67u, glide(300, 60, 0.8, 9000)},        // the shot
      {0x18583A92u, {60, 60, 0.5, 6000, true, 25}},    // the shot's roar
      // The final area and the true ending: the tunes of the area after its
      // arrival (the one before it is in the area's group), of the rival,
      // the waking form, the final boss, the finale, the second form's
      // fight and the ending (Omelle's tune is a story picture's, above, and
      // the light after the blast is the title's tune, in its own group);
      // the finale's blast and light, and the second form's slide.
      {0x3D306C97u, tune({146.8, 164.8, 174.6, 164.8, 146.8, 130.8, 146.8, 174.6}, 0.25, true)},
      {0x4C862AC8u, tune({164.8, 155.6, 164.8, 196.0, 164.8, 155.6, 146.8, 138.6}, 0.2, true)},
      {0x2498884Au, tune({130.8, 138.6, 130.8, 123.5, 130.8, 146.8, 155.6, 146.8}, 0.25, true)},
      {0xDDEB3B97u, tune({110.0, 116.5, 110.0, 130.8, 110.0, 116.5, 146.8, 138.6}, 0.2, true)},
      {0x3C27A1DBu, tune({220.0, 261.6, 329.6, 440.0, 392.0, 329.6, 293.7, 349.2}, 0.2, true)},
      {0x91F87C33u, tune({98.0, 123.5, 146.8, 123.5, 98.0, 92.5, 110.0, 138.6}, 0.18, true)},
      {0x6B45D4FDu, tune({329.6, 392.0, 440.0, 523.3, 440.0, 392.0, 349.2, 392.0}, 0.25, true)},
      {0x81A73BECu, glide(200, 1600, 0.6, 8000)},       // the blast's charge
      {0x4DA609EAu, glide(1600, 800, 1.0, 6000)},       // the light after it
      {0x3D490D44u, {300, 150, 0.3, 6000, false, 0, 0.5}},  // the second form slides
      {0xDB79F7C5u, glide(900, 200, 0.3)},              // the second form warps out
      // The first form's fight: its tune, its entrance, the cues of its body
      // and wings, and its rain's start; mid-boss O01's platforms appearing
      // and going.
      {0x00B87186u, tune({123.5, 146.8, 123.5, 110.0, 123.5, 164.8, 155.6, 138.6}, 0.2, true)},
      {0xAFD40E9Du, {80, 200, 1.2, 8000, false, 10, 0.5}},  // entrance
      {0x68AC716Eu, glide(220, 110, 0.4, 7000)},       // body cue
      {0x0C5F32C2u, {600, 300, 0.4, 6000, false, 0, 0.7}},  // wing cue
      {0xA8458ABEu, {2000, 1200, 0.8, 5000, false, 0, 0.9}},  // the rain begins
      {0x3C270E47u, glide(500, 900, 0.15)},            // O01's platform appears
      {0x3FA8B33Bu, glide(900, 500, 0.15)},            // and goes
      // O01's bodies: a bounce, the large one splitting, a small one landing.
      {0x5025B077u, land(260)},
      {0xFD14BA7Bu, {300, 120, 0.35, 7000, false, 0, 0.6}},
      {0x2F370209u, land(420, 0.08)},
      // The sixth boss's rush: its start, the way clear, the rush spent; its
      // death.
      {0x4DE7CF31u, glide(120, 500, 0.5, 8000)},
      {0xC3B19975u, glide(500, 700, 0.2)},
      {0xC17F7E25u, glide(400, 90, 0.5, 7000)},
      {0xEA8CD66Du, {160, 40, 1.5, 9000, false, 8, 0.6}},
      // Mid-boss D02: its landing, long and short moves, the omen, strike and
      // throw of its blade, the reflector's flick, hum (held), pulse and end,
      // its rays across and down, the marker, and its dying track.
      {0x5C068D14u, {140, 60, 0.3, 8000, false, 0, 0.5}},
      {0xE7B4F500u, glide(300, 500, 0.3)},
      {0x6A81D721u, glide(300, 420, 0.15)},
      {0xB3C56CADu, {700, 900, 0.4, 5000, false, 30}},
      {0x60569331u, {900, 200, 0.25, 8000, false, 0, 0.3}},
      {0x546C3CDEu, glide(600, 300, 0.3)},
      {0x447D9F3Au, glide(1400, 1800, 0.08)},
      {0x55A680B6u, {220, 220, 0.5, 4000, true, 6}},
      {0xAA4D5B18u, glide(500, 250, 0.2)},
      {0x2A1CD554u, glide(800, 300, 0.3)},
      {0x005CF389u, {1100, 900, 0.5, 6000, false, 20}},
      {0x005CF416u, {1000, 800, 0.5, 6000, false, 20}},
      {0x8FBE0BEAu, glide(1500, 1500, 0.1)},
      {0xA1E75625u, {200, 50, 2.0, 8000, false, 5, 0.5}},
      // The final boss's works: the alter ego warping in; the drill's body,
      // bore (held), row (held) and block, its bit's cue, turn and death; the
      // gale's start, hold, drop, burst and throw; the rain's charge and beam
      // (both held); the shells', charged shells' and sticky shells' cues,
      // their split and death; the second form's change, landing and jump;
      // the charge and aura effects (held).
      {0xD7FC4727u, glide(200, 900, 0.3)},
      {0x56704D8Bu, glide(180, 120, 0.4, 7000)},
      {0xA5729FE9u, {90, 90, 0.5, 6000, true, 15, 0.4}},
      {0xA985DE15u, {140, 140, 0.5, 6000, true, 10, 0.3}},
      {0x48511864u, {300, 100, 0.2, 8000, false, 0, 0.4}},
      {0x2C693ED7u, glide(700, 500, 0.2)},
      {0x51A9565Du, glide(500, 650, 0.12)},
      {0xC8FAE25Au, {600, 100, 0.4, 7000, false, 0, 0.4}},
      {0x0BB977FDu, glide(100, 400, 0.5, 6000)},
      {0x9FBE0E14u, {400, 400, 0.5, 5000, true, 40, 0.6}},
      {0x88C47ECAu, glide(600, 150, 0.4)},
      {0x36BB0251u, {300, 80, 0.5, 9000, false, 0, 0.6}},
      {0xEDE6F19Cu, glide(250, 700, 0.25)},
      {0xC20CE3ACu, {300, 1200, 0.5, 5000, true, 20}},
      {0x947B8AB4u, {1200, 1200, 0.5, 6000, true, 50, 0.3}},
      {0x3F3BB51Au, glide(800, 400, 0.15)},
      {0xB4005BBDu, glide(1000, 300, 0.25, 7000)},
      {0x3A11EABBu, glide(700, 350, 0.15)},
      {0xB98B3006u, glide(900, 250, 0.25, 7000)},
      {0xCA0C45CAu, {200, 120, 0.15, 7000, false, 0, 0.5}},
      {0x8ED3071Eu, glide(600, 1200, 0.15)},
      {0x92272C26u, {500, 100, 0.3, 7000, false, 0, 0.5}},
      {0x6DE16DC1u, glide(650, 325, 0.15)},
      {0x57F17CFCu, glide(850, 280, 0.25, 7000)},
      {0x9CA3D10Du, {100, 600, 1.0, 8000, false, 20, 0.3}},
      {0xCDE3697Eu, {150, 60, 0.25, 8000, false, 0, 0.5}},
      {0xA21C68F3u, glide(200, 600, 0.25)},
      {0x48AA31CCu, {200, 800, 0.5, 5000, true, 30}},
      {0x3D287EC1u, {110, 110, 0.5, 4000, true, 8, 0.2}},
      // Area F's top-view tune and the crack splitting its wall; the tune of
      // the rival's arrival, the tune of fight 25 and
      // the cue under talk G-06; D02's shot passing.
      {0x2B9A0DA0u, tune({174.6, 207.7, 261.6, 207.7, 155.6, 196.0, 233.1, 196.0}, 0.25, true)},
      {0x208DF2A7u, {120, 50, 1.2, 9000, false, 6, 0.7}},
      {0x53B6BB6Cu, tune({130.8, 155.6, 196.0, 155.6, 123.5, 146.8, 185.0, 146.8}, 0.25, true)},
      {0x17A2FE8Au, tune({110.0, 130.8, 164.8, 130.8, 103.8, 123.5, 155.6, 123.5}, 0.2, true)},
      {0xB3BC9E47u, glide(300, 900, 0.5)},
      {0x4AE63A9Eu, glide(1200, 700, 0.12)},
      // The third boss: its rise, appearance, room light, punch standby and
      // launch, missile volley, fall, down, reboot and short stun; its arms'
      // sweep, knock-out, punches and vulcan; its floors going, coming and
      // going dark; its barrier's start and break; its shells' blast and shot.
      {0xFB6F0965u, glide(120, 360, 0.8, 7000)},
      {0xA91D56E5u, glide(200, 500, 0.4)},
      {0xA91D5772u, glide(500, 250, 0.4)},
      {0x36FA8A91u, {300, 300, 0.3, 5000, false, 10, 0.2}},
      {0xA0DD94B8u, glide(400, 700, 0.3)},
      {0xA320888Bu, {500, 150, 0.25, 7000, false, 0, 0.4}},
      {0x45CDD629u, glide(900, 500, 0.15)},
      {0x4F51E4B1u, glide(600, 80, 0.6, 7000)},
      {0x9E7AF882u, {150, 50, 0.4, 8000, false, 0, 0.6}},
      {0x4B0CBD35u, glide(150, 600, 0.6)},
      {0x9EC4F443u, glide(800, 400, 0.2)},
      {0x8BB08D34u, glide(700, 300, 0.15)},
      {0xB698FFDDu, {250, 80, 0.4, 8000, false, 0, 0.5}},
      {0xB820A21Fu, {400, 120, 0.2, 7000, false, 0, 0.4}},
      {0x23704752u, {450, 140, 0.2, 7000, false, 0, 0.4}},
      {0xB2ED9779u, {900, 900, 0.3, 4000, true, 60, 0.5}},
      {0x38F78A1Bu, glide(500, 200, 0.2)},
      {0xD85ABF8Bu, glide(200, 500, 0.2)},
      {0x81D5300Au, glide(400, 100, 0.5)},
      {0x2D42808Du, {600, 600, 0.4, 5000, false, 30, 0.1}},
      {0x64345A91u, {800, 200, 0.4, 7000, false, 0, 0.5}},
      {0xB677E8DFu, {200, 40, 0.5, 9000, false, 0, 0.7}},
      {0x4E413AFBu, glide(1000, 600, 0.1)},
      // The top-view tunes of areas B and C.
      {0xA96B7D1Cu, tune({233.1, 293.7, 349.2, 293.7, 261.6, 311.1, 392.0, 311.1}, 0.25, true)},
      {0x49F7213Du, tune({261.6, 311.1, 392.0, 311.1, 293.7, 349.2, 440.0, 349.2}, 0.25, true)},
      // The planting puzzle: a seed landing, dropping from its tube, knocked
      // about and settling in a pot; a tree growing; the water pouring.
      {0xC5299C5Bu, {220, 110, 0.12, 7000, false, 0, 0.3}},
      {0x4122AC26u, glide(900, 300, 0.3)},
      {0x53BE1F1Bu, {500, 250, 0.08, 7000, false, 0, 0.2}},
      {0x41CA77EFu, glide(300, 600, 0.2)},
      {0x3F34F813u, glide(150, 900, 0.8)},
      {0xC02A5A4Fu, {300, 300, 0.5, 4000, true, 30, 0.8}},
      // The allied artillery unit: its engine idling and driving, its brake,
      // the dust it raises, its shell and its lock-on; the walker's rise
      // and leaving; the boss switch going down and coming up.
      {0x786D3164u, {90, 90, 0.5, 4000, true, 6, 0.3}},
      {0xD8832329u, {140, 140, 0.5, 4500, true, 12, 0.4}},
      {0xC76B7D07u, {400, 200, 0.25, 6000, false, 0, 0.6}},
      {0x6C8BA6BAu, {200, 100, 0.3, 5000, false, 0, 0.8}},
      {0x64B03AA0u, {700, 90, 0.4, 8000, false, 0, 0.5}},
      {0xC0EE495Bu, glide(1000, 1400, 0.2)},
      {0x4BC4C118u, glide(120, 400, 0.6, 7000)},
      {0x4E1D1BA5u, glide(400, 120, 0.6, 7000)},
      {0x2C3AACDAu, glide(500, 250, 0.15)},
      {0xCDFCFDBFu, glide(250, 500, 0.15)},
      // Mid-boss C01's core showing, its retreat, its body's loop and its
      // swing; B02's teleport and its end, and its dash; E01's jump and
      // landing.
      {0x0E1E8A12u, glide(200, 700, 0.5)},
      {0xB3CF2D93u, glide(600, 150, 0.4)},
      {0xE6EAA7EEu, {180, 180, 0.5, 4000, true, 20, 0.2}},
      {0xE15DD546u, {300, 900, 0.2, 6000, false, 0, 0.5}},
      {0xD17376F0u, {1200, 300, 0.3, 5000, false, 80, 0}},
      {0x27CF0A24u, {300, 1200, 0.3, 5000, false, 80, 0}},
      {0xCF3D48B2u, {250, 600, 0.25, 6000, false, 0, 0.6}},
      {0x66644DB5u, glide(300, 800, 0.2)},
      {0x922B4E40u, {180, 60, 0.25, 8000, false, 0, 0.5}},
      // E01's skid as it turns; a slime of gimmick 25 cleaned by the puff.
      {0x51FCD092u, {500, 300, 0.3, 5000, false, 0, 0.7}},
      {0xC14DCEC5u, glide(400, 1000, 0.25)},
      // E01's leap, its drill starting and turning, the pieces it throws,
      // its tail, its energy shot and its wind-up.
      {0x0FC9BFB2u, glide(250, 700, 0.25)},
      {0xABD580FDu, glide(150, 600, 0.3, 6000)},
      {0x07EBACC3u, {420, 420, 0.4, 4000, true, 40, 0.4}},
      {0x7F6185A7u, hit(500, 0.15)},
      {0x17D76503u, {300, 120, 0.25, 6000, false, 0, 0.5}},
      {0x87EF52FCu, glide(900, 1500, 0.2)},
      {0x22DEE7CBu, glide(120, 480, 0.5)},
      // B01's leaf storm, its throw and its blast; its sickles' curving and
      // straight flights.
      {0x3F05920Cu, {700, 500, 0.3, 4000, false, 90, 0.6}},
      {0x4684DFD4u, glide(600, 300, 0.15)},
      {0x5D6C3BB8u, boom(0.5)},
      {0x8C3E2A56u, {800, 500, 0.3, 5000, false, 120, 0.2}},
      {0x8F471B41u, glide(1000, 600, 0.2)},
      // The story tune under area B's talks.
      {0x34F71137u, tune({196.0, 246.9, 293.7, 246.9, 220.0, 261.6, 329.6, 261.6}, 0.25, true)},
  };
  return kTable;
}

DemoSound make(const Entry& e) { return {e.key, render(e.shape), e.shape.loop}; }

std::vector<uint8_t> groupOf(const DemoSound& s) {
  QelSoundGroupWriter group;
  // Five bits a sample keep the many short cues small.
  group.addPcm(rangeCue(s.key, s.pcm, s.loop, 5));
  return group.finish();
}

}  // namespace

std::vector<DemoSound> demoSounds() {
  std::vector<DemoSound> out;
  for (const Entry& e : table()) out.push_back(make(e));
  return out;
}

std::vector<uint8_t> demoSoundGroup(uint32_t key) {
  for (const Entry& e : table())
    if (e.key == key) return groupOf(make(e));
  return {};
}

bool writeSoundData(const QelDataPathContext& ctx, std::string* error) {
  for (const Entry& e : table())
    if (!put(ctx, "plain", qelSoundOnDemandName(e.key) + ".bigrp", groupOf(make(e)), error)) return false;
  return true;
}

}  // namespace qeldemo
