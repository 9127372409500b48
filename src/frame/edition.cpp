#include "frame/edition.h"

int g_nEdition = 0;
