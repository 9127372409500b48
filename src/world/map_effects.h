// What the map objects and trees share about the effects attached to them.
#pragma once

// Kind letters by map-effect kind (the pool group): mesh, skin, light map, composite, particle,
// billboard, tail.
inline constexpr char kMapEffectLetters[7] = {'M', 'S', 'D', 'C', 'P', 'B', 'T'};

// The view distance of record n of a kind letter's table; 0 without a record.
float MapEffectViewDistance(char cLetter, int n);
