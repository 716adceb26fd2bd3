#pragma once
#include "Beta.h"
