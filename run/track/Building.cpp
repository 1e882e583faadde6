#include "run/track/Building.h"
