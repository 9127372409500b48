// The sample folder's mesh store files: the lists and animation data the loading stages read, a
// few meshes, a swing-trail table and navigation cells.
#include "sample_data.h"
#include "support/writers/mesh_writers.h"

namespace {

VEYL_SAMPLE_DATA_PART("meshes", 60, test_support::WriteMeshStoreFiles);

}  // namespace
