/*
 * Serves the external cameras of mixed reality through one shared MxrManager, which exists from
 * zdx_InitializeMixedReality to zdx_ShutdownMixedReality. Calls on a camera pass through
 * CallCameraIf, which tests arguments and index, and WithManager, which finds the manager and
 * turns exceptions into results. Poses and fields of view from the engine are checked before the
 * manager sees them. The manager can exist without a compositor, but zdx_UpdateExternalCamera
 * needs both, as it works on the compositor's session.
 */
#include "util/base/checks.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/math/pose.h"
#include "util/mxrmanager_openxr/mxr_manager.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

/// Runs `body(manager)`, which returns a zdxResult or nothing.
template <class Body>
zdxResult WithManager(Body&& body) noexcept {
    // Taken before the manager is looked up and held until the body has returned, so lookup and
    // use fall under the same share. Keep this order.
    const SessionShare session;
    MxrManager* manager = GetMxrManager();
    // std::invoke accepts a pointer to a member function as well as a lambda, which is why
    // &MxrManager::ResetDefaultCamera can be passed directly.
    return manager != nullptr ? NoThrow([&] { return std::invoke(body, *manager); }) : zdxResult_NotInitialized;
}

/// Tests the arguments, the manager and the index, in that order, and then runs an operation on that camera.
template <class Operation, class... Args>
zdxResult CallCameraIf(bool argumentsValid, int32_t index, Operation&& operation, const Args&... args) noexcept {
    if (!argumentsValid) {
        return zdxResult_InvalidArgument;
    }
    return WithManager([&](MxrManager& manager) -> zdxResult {
        // Indexes run from 0 to the count less one: with two cameras 0 and 1 pass, while -1 and 2
        // are refused. With no cameras every index is refused. The count is read under the same
        // share as the operation that follows.
        if (index < 0 || index >= manager.GetCameraCount()) {
            return zdxResult_InvalidArgument;
        }
        // What the operation returns is dropped. It can report failure only by an exception, which
        // WithManager turns into zdxResult_Failure.
        std::invoke(operation, manager, index, args...);
        return zdxResult_Success;
    });
}

/// Writes what a getter returns for that camera through `out`.
template <class Value, class Getter, class... Args>
zdxResult QueryCamera(int32_t index, Value* out, Getter getter, const Args&... args) noexcept {
    // The null test is made before the lambda can run, so the write through `out` needs no test of
    // its own.
    return CallCameraIf(out != nullptr, index,
                        [&](const MxrManager& manager, int32_t) { *out = (manager.*getter)(index, args...); });
}

/// As QueryCamera, but writes `fallback` when there is no such camera.
template <class Value, class Getter, class... Args>
zdxResult QueryCameraOr(const Value& fallback, int32_t index, Value* out, Getter getter, const Args&... args) noexcept {
    const zdxResult result = QueryCamera(index, out, getter, args...);
    // Covers every failure, a missing manager included, so an engine that ignores the result still
    // reads a defined value. The original result is returned, not that of writing the fallback.
    if (result < 0) {
        Answer(out, fallback);
    }
    return result;
}

}  // namespace

// A second call does not replace the manager, which would lose its cameras and overrides. The
// manager is given zdx_GetNodePoseState3 as its source of node poses.
zdxResult zdx_InitializeMixedReality() {
    return GetMxrManager() != nullptr
               ? zdxResult_WrongState
               : NoThrow([] { SetMxrManager(std::make_unique<MxrManager>(&zdx_GetNodePoseState3)); });
}

// Succeeds with or without a manager, so it can be called twice.
zdxResult zdx_ShutdownMixedReality() {
    SetMxrManager(nullptr);
    return zdxResult_Success;
}

zdxBool zdx_GetMixedRealityInitialized() {
    return GetMxrManager() != nullptr;
}

// The manager is looked for first: without it the answer is zdxResult_NotInitialized, and with it
// but no compositor zdxResult_WrongState. The compositor is held while the update uses its
// session.
zdxResult zdx_UpdateExternalCamera() {
    return WithManager([](MxrManager& manager) -> zdxResult {
        const SharedCompositor compositor;
        return compositor ? manager.Update(compositor->GetXrSession()) : zdxResult_WrongState;
    });
}

zdxResult zdx_SetDefaultExternalCamera(const char* name, const zdxCameraIntrinsics* intrinsics,
                                       const zdxCameraExtrinsics* extrinsics) {
    // Has to come before the checks below, which read through both pointers.
    if (!AllGiven(name, intrinsics, extrinsics)) {
        return zdxResult_InvalidArgument;
    }
    // Camera poses are made of them, and would otherwise carry a NaN into every later answer.
    RETURN_IF_REFUSED(CheckFields(
        __func__,
        {{"intrinsics", [&] { return intrinsics->Valid == zdxBool_False || IsFinite(intrinsics->Fov); }},
         {"extrinsics", [&] { return extrinsics->Valid == zdxBool_False || IsValid(extrinsics->RelativePose); }}}));
    // The input is const, so the orientation is brought to unit length in a copy, and that copy is
    // what the manager receives.
    zdxCameraExtrinsics unit = *extrinsics;
    unit.RelativePose = NormalizeOrientation(unit.RelativePose);
    return WithManager([&](MxrManager& manager) { manager.SetDefaultCamera(name, *intrinsics, unit); });
}

zdxResult zdx_ResetDefaultExternalCamera() {
    return WithManager(&MxrManager::ResetDefaultCamera);
}

zdxResult zdx_GetExternalCameraCount(int32_t* count) {
    // Does two jobs: it refuses a null `count`, and it leaves a 0 there in case no manager is
    // found.
    if (const zdxResult result = Answer(count, 0); result < 0) {
        return result;
    }
    return WithManager([&](const MxrManager& manager) { *count = manager.GetCameraCount(); });
}

zdxResult zdx_GetExternalCameraName(int32_t index, char* name) {
    // Tested before the name is touched, so without a manager the caller's buffer stays as it was.
    // Once there is a manager, a bad index leaves an empty string.
    if (GetMxrManager() == nullptr) {
        return zdxResult_NotInitialized;
    }
    Answer(name, '\0');
    return CallCameraIf(name != nullptr, index, &MxrManager::GetCameraName, name);
}

zdxResult zdx_GetExternalCameraIntrinsics(int32_t index, zdxCameraIntrinsics* intrinsics) {
    return QueryCameraOr(kNoIntrinsics, index, intrinsics, &MxrManager::GetIntrinsics);
}

zdxResult zdx_GetExternalCameraExtrinsics(int32_t index, zdxCameraExtrinsics* extrinsics) {
    return QueryCameraOr(kNoExtrinsics, index, extrinsics, &MxrManager::GetExtrinsics);
}

zdxResult zdx_GetExternalCameraPose(int32_t index, zdxPosef* pose) {
    return QueryCameraOr(kIdentityPose, index, pose, &MxrManager::GetCameraPose);
}

zdxResult zdx_ConvertPoseToCameraSpace(int32_t index, const zdxPosef* pose, zdxPosef* poseInCameraSpace) {
    // Converting in place is refused. Unlike the failures that QueryCameraOr handles, this one
    // writes nothing to the output.
    if (pose == nullptr || pose == poseInCameraSpace) {
        return zdxResult_InvalidArgument;
    }
    return QueryCameraOr(kIdentityPose, index, poseInCameraSpace, &MxrManager::ConvertPoseToCameraSpace, *pose);
}

zdxResult zdx_GetExternalCameraCalibrationRawPose(int32_t index, zdxPosef* pose) {
    return QueryCameraOr(kIdentityPose, index, pose, &MxrManager::GetCalibrationRawPose);
}

// Turning the override off needs no `fov`, and one that is given is not checked. Turning it on
// with null passes the check, which must not read through it, and is then refused by CallCameraIf.
zdxResult zdx_OverrideExternalCameraFov(int32_t index, zdxBool use, const zdxFovf* fov) {
    const bool used = IsTrue(use);
    RETURN_IF_REFUSED(CheckFields(__func__, {{"fov", [&] { return !used || fov == nullptr || IsFinite(*fov); }}}));
    return CallCameraIf(!used || fov != nullptr, index, &MxrManager::OverrideFov, used, fov);
}

zdxResult zdx_OverrideExternalCameraStaticPose(int32_t index, zdxBool use, const zdxPosef* pose) {
    const bool used = IsTrue(use);
    RETURN_IF_REFUSED(CheckFields(__func__, {{"pose", [&] { return !used || pose == nullptr || IsValid(*pose); }}}));
    // The manager gets a pointer to this local, which ends with the call, so OverrideStaticPose
    // has to copy the pose and not keep the pointer.
    const zdxPosef unit = pose != nullptr ? NormalizeOrientation(*pose) : zdxPosef{};
    return CallCameraIf(!used || pose != nullptr, index, &MxrManager::OverrideStaticPose, used,
                        pose != nullptr ? &unit : nullptr);
}

// Has no fallback, so `use` keeps its old value when the call fails. The static pose query below
// behaves the same.
zdxResult zdx_GetUseOverriddenExternalCameraFov(int32_t index, zdxBool* use) {
    return QueryCamera(index, use, &MxrManager::GetUseOverriddenFov);
}

zdxResult zdx_GetUseOverriddenExternalCameraStaticPose(int32_t index, zdxBool* use) {
    return QueryCamera(index, use, &MxrManager::GetUseOverriddenStaticPose);
}

// Never succeeds. The answer shows how far setup has come: zdxResult_NotInitialized without a
// manager, zdxResult_WrongState without a compositor, and zdxResult_Unsupported with both.
zdxResult zdx_SetExternalCameraProperties(const void* /*reserved0*/, const void* /*reserved1*/,
                                          const void* /*reserved2*/) {
    return WithManager(
        [](const MxrManager&) -> zdxResult { return HasCompositor() ? zdxResult_Unsupported : zdxResult_WrongState; });
}
