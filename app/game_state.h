// The process-wide game state through which the scenes hand things on: the routing code, the sound
// flag, the snapshot counter and the item numbers chosen in one level and read by later ones.
// Plain globals with external linkage; main thread only; nothing is saved between runs.
#pragma once

#include <cstdint>

extern std::int32_t LevelNo;  // routing code read by the loading screen: 0 menu, 1-5 levels, 6 map
extern std::int32_t MUSIC;    // 1 sound on, 0 off
extern std::int32_t SNAP;     // snapshot counter; the first file is number 1
extern std::int32_t ClothNo;  // knitted thing, 1-3
extern std::int32_t PatternNo;
extern std::int32_t HairNo;
extern std::int32_t ColorNo;
extern std::int32_t RIBINNO;
extern std::int32_t EYEBROWNO;
extern std::int32_t BLUSHERNO;
extern std::int32_t EYESHADOWNO;
extern std::int32_t EYELINERNO;
extern std::int32_t LIPSNO;
extern std::int32_t EYEBALLNO;
extern std::int32_t EARRINGNO;
extern std::int32_t MASKARANO;
extern std::int32_t MASKARA;
extern std::int32_t MAILLIPS;

namespace vn {
// Puts every global back to its launch value (a new run of the app; tests start from here).
void resetGameState();
}  // namespace vn
