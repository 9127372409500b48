// The edition code (0 to 11): chosen at start and read wherever behaviour differs by edition.
#pragma once

// 0 until start-up sets it from DetectEdition.
extern int g_nEdition;
