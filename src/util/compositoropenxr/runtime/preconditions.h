#pragma once

#include <zendrix/types.h>

#include "util/base/checks.h"
#include "util/base/live_handles.h"
#include "util/compositoropenxr/runtime/extension_table.h"
#include "util/log/log.h"

namespace Yot::Util {

/// The checks with which an operation starts, as a chain. The first that fails decides the result and logs
/// "[operation] reason" for the operation's place; those after it do nothing.
class Preconditions {
public:
    explicit Preconditions(const char* operation = __builtin_FUNCTION(), const char* file = __builtin_FILE(),
                           int line = __builtin_LINE())
        : m_operation(operation), m_file(file), m_line(line) {}

    Preconditions& Require(bool met, const char* reason, zdxResult refusal = zdxResult_WrongState) {
        return met ? *this : Refuse(refusal, "", reason, "");
    }

    Preconditions& Offered(Extension extension, zdxResult refusal = zdxResult_WrongState) {
        return Offered(extension, ExtensionName(extension), refusal);
    }

    /// For an extension that the log knows by another name.
    Preconditions& Offered(Extension extension, const char* name, zdxResult refusal = zdxResult_WrongState) {
        return IsAvailable(extension) ? *this : Refuse(refusal, "m_", name, " extension is not available");
    }

    Preconditions& Session(XrSession session) {
        return Require(session != XR_NULL_HANDLE, "m_xrSession == XR_NULL_HANDLE");
    }

    Preconditions& Given(const void* pointer, const char* name, zdxResult refusal = zdxResult_InvalidArgument) {
        return pointer != nullptr ? *this : Refuse(refusal, "", name, " == null");
    }

    /// A caller's array, which may be null only if it has no elements.
    Preconditions& GivenArray(const void* items, uint32_t size, const char* name) {
        return size == 0 ? *this : Given(items, name);
    }

    /// A value of the engine's that OpenXR forbids: InvalidArgument, logged as "Operation: invalid field".
    Preconditions& Field(bool valid, const char* field) {
        if (!valid && m_result == zdxResult_Success) {
            m_result = REFUSE_FIELD(m_operation, field);
        }
        return *this;
    }

    /// A handle that the engine hands back, which must be one of those that are alive.
    Preconditions& Live(const LiveHandles& live, const uint64_t* handle, const char* field) {
        return Field(handle != nullptr && live.Contains(*handle), field);
    }

    Preconditions& AllLive(const LiveHandles& live, const uint64_t* handles, uint32_t count, const char* field) {
        for (uint32_t i = 0; i < count && m_result == zdxResult_Success; ++i) {
            Live(live, handles + i, field);
        }
        return *this;
    }

    /// A refusal without a log line.
    Preconditions& RequireQuietly(bool met, zdxResult refusal = zdxResult_WrongState) {
        if (!met && m_result == zdxResult_Success) {
            m_result = refusal;
        }
        return *this;
    }

    zdxResult Result() const { return m_result; }

private:
    Preconditions& Refuse(zdxResult refusal, const char* before, const char* subject, const char* after) {
        if (m_result == zdxResult_Success) {
            Log(zdxLogLevel_Error, m_file, m_line, "[%s] %s%s%s", m_operation, before, subject, after);
            m_result = refusal;
        }
        return *this;
    }

    const char* m_operation;
    const char* m_file;
    int m_line;
    zdxResult m_result = zdxResult_Success;
};

}  // namespace Yot::Util

/// Ends the operation with the result of the first of its Preconditions that fails.
#define RETURN_IF_REFUSED(preconditions)                                   \
    if (const zdxResult refusal = (preconditions).Result(); refusal < 0) { \
        return refusal;                                                    \
    }                                                                      \
    static_assert(true, "takes a semicolon")
