#pragma once
#include "Keys.h"
