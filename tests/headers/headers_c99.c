// The public headers are plain C99. Compiling this file checks that, and every record's size and offsets with it.

#include <zendrix/zendrix.h>
