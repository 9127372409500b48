// The textures of the sample folder: the list files the texture store reads, the interface pictures,
// the interface image table, the labels' blank image and the blank terrain texture.
#include "sample_data.h"
#include "support/writers/texture_writers.h"

namespace {

VEYL_SAMPLE_DATA_PART("textures", 10, test_support::WriteClientTextures);

}  // namespace
