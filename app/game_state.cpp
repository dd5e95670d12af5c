/*
 * Holds the values scenes hand on to each other and the function that restores them. Each launch
 * value is written twice, as an initialiser and in the reset, so the two must agree.
 */
#include "app/game_state.h"

#include <initializer_list>

std::int32_t LevelNo = 0;
std::int32_t MUSIC = 1;
std::int32_t SNAP = 0;
std::int32_t ClothNo = 0;
std::int32_t PatternNo = 0;
std::int32_t HairNo = 0;
std::int32_t ColorNo = 0;
std::int32_t RIBINNO = 0;
std::int32_t EYEBROWNO = 0;
std::int32_t BLUSHERNO = 0;
std::int32_t EYESHADOWNO = 0;
std::int32_t EYELINERNO = 0;
std::int32_t LIPSNO = 0;
std::int32_t EYEBALLNO = 0;
std::int32_t EARRINGNO = 0;
std::int32_t MASKARANO = 0;
std::int32_t MASKARA = 0;
std::int32_t MAILLIPS = 0;

namespace vn {

void resetGameState() {
    for (std::int32_t* v : {&LevelNo, &SNAP, &ClothNo, &PatternNo, &HairNo, &ColorNo, &RIBINNO,
                            &EYEBROWNO, &BLUSHERNO, &EYESHADOWNO, &EYELINERNO, &LIPSNO, &EYEBALLNO,
                            &EARRINGNO, &MASKARANO, &MASKARA, &MAILLIPS}) {
        *v = 0;
    }
    // Set apart from the loop because its launch value is 1, not 0.
    MUSIC = 1;
}

}  // namespace vn
