// What nearly every test uses of the simulated headset. The other features have a header each.
#pragma once

#include "sim/headset/clock.h"
#include "sim/headset/frame.h"
#include "sim/headset/framework/calls.h"
#include "sim/headset/framework/extensions.h"
#include "sim/headset/framework/state.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"
#include "sim/headset/spaces.h"
#include "sim/headset/system.h"
