#pragma once

// A whole fight won by keys alone. The player digs a pit of nine cubes in front of the enemy
// (three wide, from the front row back), jumps over the first volley, and leaves the floor over
// the front edge to hover beyond it. The enemy creeps toward the hovering player before each
// dive: the first dive lands short of the pit, the next two fall through it, each fall costing it
// 100 of its 200 hit points. The game is frame-driven, so the script wins only when every key
// reaches the frame it is meant for: the headless driver plays it, and so does the program with
// its clock stepped by the test.

#include "kit/window/special_key.h"

namespace pit_script {

constexpr int Left = FK_LEFT, Right = FK_RIGHT, Up = FK_UP, Down = FK_DOWN;

// A key held from a frame (frame 0 being the first play frame after the one that left the
// title) for a number of frames.
struct Press {
    int frame, key, held;
};

constexpr Press presses[] = {
    {5, Up, 32},     {39, Right, 30},  {71, Up, 17},    {71, 'V', 2},     {122, Left, 13}, {122, 'V', 2},
    {173, Left, 34}, {209, Down, 12},  {209, 'V', 2},   {260, Right, 34}, {260, 'V', 2},   {311, Up, 39},
    {352, Down, 22}, {352, 'V', 2},    {403, Down, 21}, {403, 'V', 2},    {516, 'C', 2},   {569, 'X', 2},
    {583, 'X', 2},   {597, 'X', 2},    {631, Down, 2},  {635, Right, 28}, {665, Left, 20}, {665, 'V', 2},
    {716, Left, 33}, {751, Right, 21}, {751, 'V', 2},   {802, Down, 40},  {802, 'V', 2},
};

// The play frame in which the enemy's second fall ends the fight.
constexpr int clearFrame = 1344;

}   // namespace pit_script
