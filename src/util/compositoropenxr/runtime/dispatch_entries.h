// The OpenXR functions of the dispatch table, in the order in which they are bound.
#pragma once

#define OPENXR_PRE_INSTANCE_ENTRIES(X)        \
    X(xrEnumerateApiLayerProperties)          \
    X(xrEnumerateInstanceExtensionProperties) \
    X(xrCreateInstance)

// The graphics functions count as core: they are bound whatever the engine's graphics API.
#define OPENXR_CORE_ENTRIES(X)             \
    X(xrDestroyInstance)                   \
    X(xrGetInstanceProperties)             \
    X(xrPollEvent)                         \
    X(xrResultToString)                    \
    X(xrStructureTypeToString)             \
    X(xrGetSystem)                         \
    X(xrGetSystemProperties)               \
    X(xrEnumerateEnvironmentBlendModes)    \
    X(xrCreateSession)                     \
    X(xrDestroySession)                    \
    X(xrEnumerateReferenceSpaces)          \
    X(xrCreateReferenceSpace)              \
    X(xrGetReferenceSpaceBoundsRect)       \
    X(xrCreateActionSpace)                 \
    X(xrLocateSpace)                       \
    X(xrDestroySpace)                      \
    X(xrEnumerateViewConfigurations)       \
    X(xrGetViewConfigurationProperties)    \
    X(xrEnumerateViewConfigurationViews)   \
    X(xrEnumerateSwapchainFormats)         \
    X(xrCreateSwapchain)                   \
    X(xrDestroySwapchain)                  \
    X(xrEnumerateSwapchainImages)          \
    X(xrAcquireSwapchainImage)             \
    X(xrWaitSwapchainImage)                \
    X(xrReleaseSwapchainImage)             \
    X(xrBeginSession)                      \
    X(xrEndSession)                        \
    X(xrRequestExitSession)                \
    X(xrWaitFrame)                         \
    X(xrBeginFrame)                        \
    X(xrEndFrame)                          \
    X(xrLocateViews)                       \
    X(xrStringToPath)                      \
    X(xrPathToString)                      \
    X(xrCreateActionSet)                   \
    X(xrDestroyActionSet)                  \
    X(xrCreateAction)                      \
    X(xrDestroyAction)                     \
    X(xrSuggestInteractionProfileBindings) \
    X(xrAttachSessionActionSets)           \
    X(xrGetCurrentInteractionProfile)      \
    X(xrGetActionStateBoolean)             \
    X(xrGetActionStateFloat)               \
    X(xrGetActionStateVector2f)            \
    X(xrGetActionStatePose)                \
    X(xrSyncActions)                       \
    X(xrEnumerateBoundSourcesForAction)    \
    X(xrGetInputSourceLocalizedName)       \
    X(xrApplyHapticFeedback)               \
    X(xrStopHapticFeedback)                \
    X(xrGetD3D11GraphicsRequirementsKHR)   \
    X(xrGetD3D12GraphicsRequirementsKHR)   \
    X(xrGetVulkanInstanceExtensionsKHR)    \
    X(xrGetVulkanDeviceExtensionsKHR)      \
    X(xrGetVulkanGraphicsRequirementsKHR)  \
    X(xrGetVulkanGraphicsDeviceKHR)

// Each with the extension that brings it.
#define OPENXR_EXTENSION_ENTRIES(X)                                                  \
    X(xrEnumerateDisplayRefreshRatesZQ, ZQ_display_refresh_rate)                     \
    X(xrGetDisplayRefreshRateZQ, ZQ_display_refresh_rate)                            \
    X(xrRequestDisplayRefreshRateZQ, ZQ_display_refresh_rate)                        \
    X(xrPerfSettingsSetPerformanceLevelEXT, EXT_performance_settings)                \
    X(xrCreateFoveationProfileZQ, ZQ_foveation)                                      \
    X(xrDestroyFoveationProfileZQ, ZQ_foveation)                                     \
    X(xrGetFoveationEyeTrackedStateCORVANE, CORVANE_foveation_eye_tracked)           \
    X(xrSetColorSpaceZQ, ZQ_color_space)                                             \
    X(xrCreateHandTrackerEXT, EXT_hand_tracking)                                     \
    X(xrDestroyHandTrackerEXT, EXT_hand_tracking)                                    \
    X(xrLocateHandJointsEXT, EXT_hand_tracking)                                      \
    X(xrGetHandMeshZQ, ZQ_hand_tracking_mesh)                                        \
    X(xrUpdateSwapchainZQ, ZQ_swapchain_update_state)                                \
    X(xrGetSwapchainStateZQ, ZQ_swapchain_update_state)                              \
    X(xrConvertTimespecTimeToTimeKHR, KHR_convert_timespec_time)                     \
    X(xrConvertTimeToTimespecTimeKHR, KHR_convert_timespec_time)                     \
    X(xrGetAudioOutputDeviceGuidVelmora, VELMORA_audio_device_guid)                  \
    X(xrGetAudioInputDeviceGuidVelmora, VELMORA_audio_device_guid)                   \
    X(xrEnumerateExternalCamerasVELMORA, VELMORA_external_camera)                    \
    X(xrGetVisibilityMaskKHR, KHR_visibility_mask)                                   \
    X(xrEnumerateRenderModelPathsZQ, ZQ_render_model)                                \
    X(xrGetRenderModelPropertiesZQ, ZQ_render_model)                                 \
    X(xrLoadRenderModelZQ, ZQ_render_model)                                          \
    X(xrGetSpaceBoundingBox2DZQ, ZQ_scene)                                           \
    X(xrGetSpaceBoundingBox3DZQ, ZQ_scene)                                           \
    X(xrGetSpaceSemanticLabelsZQ, ZQ_scene)                                          \
    X(xrGetSpaceRoomLayoutZQ, ZQ_scene)                                              \
    X(xrGetSpaceBoundary2DZQ, ZQ_scene)                                              \
    X(xrCreateSpatialAnchorZQ, ZQ_spatial_entity)                                    \
    X(xrSetSpaceComponentStatusZQ, ZQ_spatial_entity)                                \
    X(xrGetSpaceComponentStatusZQ, ZQ_spatial_entity)                                \
    X(xrEnumerateSpaceSupportedComponentsZQ, ZQ_spatial_entity)                      \
    X(xrGetSpaceUuidZQ, ZQ_spatial_entity)                                           \
    X(xrGetSpaceContainerZQ, ZQ_spatial_entity_container)                            \
    X(xrQuerySpacesZQ, ZQ_spatial_entity_query)                                      \
    X(xrRetrieveSpaceQueryResultsZQ, ZQ_spatial_entity_query)                        \
    X(xrSaveSpaceZQ, ZQ_spatial_entity_storage)                                      \
    X(xrEraseSpaceZQ, ZQ_spatial_entity_storage)                                     \
    X(xrSaveSpaceListZQ, ZQ_spatial_entity_storage_batch)                            \
    X(xrShareSpacesZQ, ZQ_spatial_entity_sharing)                                    \
    X(xrCreateSpaceUserZQ, ZQ_spatial_entity_user)                                   \
    X(xrDestroySpaceUserZQ, ZQ_spatial_entity_user)                                  \
    X(xrGetSpaceUserIdZQ, ZQ_spatial_entity_user)                                    \
    X(xrCreateFaceTrackerZQ, ZQ_face_tracking)                                       \
    X(xrDestroyFaceTrackerZQ, ZQ_face_tracking)                                      \
    X(xrGetFaceExpressionWeightsZQ, ZQ_face_tracking)                                \
    X(xrCreateEyeTrackerZQ, ZQ_eye_tracking_social)                                  \
    X(xrDestroyEyeTrackerZQ, ZQ_eye_tracking_social)                                 \
    X(xrGetEyeGazesZQ, ZQ_eye_tracking_social)                                       \
    X(xrCreateBodyTrackerZQ, ZQ_body_tracking)                                       \
    X(xrDestroyBodyTrackerZQ, ZQ_body_tracking)                                      \
    X(xrLocateBodyJointsZQ, ZQ_body_tracking)                                        \
    X(xrGetBodySkeletonZQ, ZQ_body_tracking)                                         \
    X(xrQuerySystemTrackedKeyboardZQ, ZQ_keyboard_tracking)                          \
    X(xrCreateKeyboardSpaceZQ, ZQ_keyboard_tracking)                                 \
    X(xrCreateVirtualKeyboardCORVANE, CORVANEX1_virtual_keyboard)                    \
    X(xrDestroyVirtualKeyboardCORVANE, CORVANEX1_virtual_keyboard)                   \
    X(xrSendVirtualKeyboardInputCORVANE, CORVANEX1_virtual_keyboard)                 \
    X(xrChangeVirtualKeyboardTextContextCORVANE, CORVANEX1_virtual_keyboard)         \
    X(xrCreateVirtualKeyboardSpaceCORVANE, CORVANEX1_virtual_keyboard)               \
    X(xrSuggestVirtualKeyboardLocationCORVANE, CORVANEX1_virtual_keyboard)           \
    X(xrGetVirtualKeyboardScaleCORVANE, CORVANEX1_virtual_keyboard)                  \
    X(xrGetVirtualKeyboardSoundCORVANE, CORVANEX1_virtual_keyboard)                  \
    X(xrGetVirtualKeyboardSwipeTrailStateCORVANE, CORVANEX1_virtual_keyboard)        \
    X(xrGetVirtualKeyboardModelAnimationStatesCORVANE, CORVANEX1_virtual_keyboard)   \
    X(xrGetVirtualKeyboardDirtyTexturesCORVANE, CORVANEX1_virtual_keyboard)          \
    X(xrGetVirtualKeyboardTextureDataCORVANE, CORVANEX1_virtual_keyboard)            \
    X(xrSetVirtualKeyboardModelVisibilityCORVANE, CORVANEX1_virtual_keyboard)        \
    X(xrGetPerformanceMetricsStateCORVANE, CORVANE_performance_metrics)              \
    X(xrSetPerformanceMetricsStateCORVANE, CORVANE_performance_metrics)              \
    X(xrEnumeratePerformanceMetricsCounterPathsCORVANE, CORVANE_performance_metrics) \
    X(xrQueryPerformanceMetricsCounterCORVANE, CORVANE_performance_metrics)          \
    X(xrGetDeviceSampleRateZQ, ZQ_haptic_pcm)
