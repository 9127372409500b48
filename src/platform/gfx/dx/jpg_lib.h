// The screenshot converter: writes the JPEG of a BMP file beside it, under the same path with the
// extension "jpg", before it returns. A file that cannot be read or decoded writes nothing.
#pragma once

// `szBmpPath` is a game path ending in ".bmp"; the string is not changed.
void BMP2JPG(char* szBmpPath);
