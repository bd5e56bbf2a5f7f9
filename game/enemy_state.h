#pragma once

// The enemy's state, an int. The three landing states last one frame each and name the bar
// volley's pattern for that landing (see VolleyPattern in game/wall_volley.h); motion selection
// reads the state too.
namespace EnemyState {
constexpr int Rest = -1;           // stands still, does not turn
constexpr int Rise = 0;            // placed high above its x and z, then sways
constexpr int Sway = 1;            // drifts toward the player while moving up and down
constexpr int Wait = 2;            // keeps its last sway step
constexpr int Dive = 3;            // drops 4 units a frame
constexpr int VolleyFlat = 4;      // landing: all bars flat
constexpr int VolleyUpright = 5;   // landing: all bars upright
constexpr int VolleyMixed = 6;     // landing: bars alternately upright and flat
}   // namespace EnemyState
