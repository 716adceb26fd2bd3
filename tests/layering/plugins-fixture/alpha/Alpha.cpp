#include "Alpha.h"
