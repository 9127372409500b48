// What the map objects and trees share about the effects attached to them.
#pragma once

// Kind letters by map-effect kind (the pool group): mesh, skin, light map, composite, particle,
// billboard, tail.
inline constexpr char kMapEffectLetters[7] = {'M', 'S', 'D', 'C', 'P', 'B', 'T'};

struct MapEffectSlot;

// The view distance of record n of a kind letter's table; 0 without a record.
float MapEffectViewDistance(char cLetter, int n);
// The kind (pool group) of an effect number of the object-effect table, with its index in the
// kind's table; -1 for a number outside every range.
int MapEffectKindOf(int nEffectNumber, int* pIndex);
// The first of the five nation banners' composite effects (the map files name it 139).
int BannerBase();
// Fills a free slot with the kind, index (the banner's index names the edition's banner),
// variant and squared view distance.
void FillMapEffectSlot(MapEffectSlot& slot, int nKind, int nIndex, int nVariant);
