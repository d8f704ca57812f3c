// The example's renderer: a world of coloured rectangles, painted in main memory.
#pragma once

#include <zendrix/types.h>

#include "sim/gpu/picture.h"

// An avenue at sunset as one eye sees it. The floor is at y = 0.
Sim::Picture DrawScene(const zdxPosef& eye, const zdxFovf& fov, zdxSizei size);

Sim::Picture DrawSign();
