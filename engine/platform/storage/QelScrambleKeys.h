#pragma once
// The scrambler's constants and the key text of every scrambled kind of data
// file. They are part of the file formats: the engine's readers and the data
// tools include this one header, so writer and reader cannot drift apart.
#include <cstdint>

// Start value of the key state before the key text is absorbed.
inline constexpr uint64_t kQelScrambleStart = 0x6a09e667f3bcc909ull;
// Odd, so that every multiplication is a bijection on the 64-bit state.
inline constexpr uint64_t kQelScrambleMultiplier = 0x9e3779b97f4a7c15ull;

// Key texts per kind of data (ASCII letters and digits).
inline constexpr const char kQelKeySpritePackage[] = "Qr7sPk2m";      // 8
inline constexpr const char kQelKeyScrollLayer[] = "Sc5rL4yerZ9";     // 11
inline constexpr const char kQelKeyObjectSet[] = "Ob3jSt8x";          // 8
inline constexpr const char kQelKeyBitmapFont[] = "Bf6nT1qw";         // 8
inline constexpr const char kQelKeyEffectData[] = "Ef4xD7taK2";       // 10
inline constexpr const char kQelKeySoundBank[] = "Sb9nKw3v";          // 8
inline constexpr const char kQelKeyTextTable[] = "Tx2tB5lq";          // 8
// The save payload is scrambled with A, then the result with B.
inline constexpr const char kQelKeySaveA[] = "Sv8aPq1z";              // 8
inline constexpr const char kQelKeySaveB[] = "Sv3bWm6k";              // 8

static_assert(sizeof(kQelKeySpritePackage) - 1 == 8);
static_assert(sizeof(kQelKeyScrollLayer) - 1 == 11);
static_assert(sizeof(kQelKeyObjectSet) - 1 == 8);
static_assert(sizeof(kQelKeyBitmapFont) - 1 == 8);
static_assert(sizeof(kQelKeyEffectData) - 1 == 10);
static_assert(sizeof(kQelKeyTextTable) - 1 == 8);
static_assert(sizeof(kQelKeySaveA) - 1 == 8 && sizeof(kQelKeySaveB) - 1 == 8);
