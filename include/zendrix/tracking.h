// Head, eye and controller poses, the tracking origin, and time.

#ifndef ZENDRIX_TRACKING_H
#define ZENDRIX_TRACKING_H

#include "types.h"

#endif  // ZENDRIX_TRACKING_H
