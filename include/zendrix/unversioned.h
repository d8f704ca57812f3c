// Wrappers for engines that expect a value in place of a zdxResult. New code should call the functions that they wrap.
//
// Unless stated otherwise, each wraps the function of the same name that ends in 2.

#ifndef ZENDRIX_UNVERSIONED_H
#define ZENDRIX_UNVERSIONED_H

#include "controllers.h"
#include "layers.h"
#include "lifecycle.h"
#include "system.h"
#include "types.h"

ZDX_EXTERN_C_BEGIN

// The first 48 bytes of zdxControllerState4.
typedef struct zdxControllerState {
    zdxController ConnectedControllers;
    zdxButton Buttons;
    zdxTouch Touches;
    zdxProximity Proximity;
    float Trigger[zdxHand_Count];
    float Squeeze[zdxHand_Count];
    zdxVector2f Thumbstick[zdxHand_Count];
} zdxControllerState;
ZDX_ASSERT_SIZE(zdxControllerState, 48);
ZDX_ASSERT_OFFSET(zdxControllerState, Thumbstick, 32);

// The first 64 bytes of zdxControllerState4.
typedef struct zdxControllerState2 {
    zdxController ConnectedControllers;
    zdxButton Buttons;
    zdxTouch Touches;
    zdxProximity Proximity;
    float Trigger[zdxHand_Count];
    float Squeeze[zdxHand_Count];
    zdxVector2f Thumbstick[zdxHand_Count];
    zdxVector2f Reserved2D[zdxHand_Count];
} zdxControllerState2;
ZDX_ASSERT_SIZE(zdxControllerState2, 64);
ZDX_ASSERT_OFFSET(zdxControllerState2, Reserved2D, 48);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_UNVERSIONED_H
