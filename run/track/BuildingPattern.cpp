#include "run/track/BuildingPattern.h"
