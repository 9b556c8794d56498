// The computer golfer's strength, chosen with --skill.
#pragma once

#include <cstdint>

enum class GolferSkill { Expert, Amateur, Novice };

// The hand's random numbers when no --seed is given.
constexpr uint32_t kGolferSeed = 20261218;
