#pragma once

#include <zendrix/types.h>

#include <cstdio>

#include "util/base/checks.h"
#include "util/base/live_handles.h"
#include "util/compositoropenxr/runtime/extension_table.h"
#include "util/log/log.h"

namespace Yot::Util {

/// The checks with which an operation starts, as a chain. The first that fails decides the result; those after it do
/// nothing, and do not evaluate their tests. A state that does not fit is logged "[Operation] reason" for the
/// operation's place; a value of the engine's that OpenXR forbids is refused as every value is, "zdx_Operation: invalid
/// field".
class Preconditions {
public:
    /// `operation` is named as the exported function without its prefix.
    explicit Preconditions(const char* operation = __builtin_FUNCTION(), const char* file = __builtin_FILE(),
                           int line = __builtin_LINE())
        : m_operation(operation), m_file(file), m_line(line) {}

    Preconditions& Require(LazyTest met, const char* reason, zdxResult refusal = zdxResult_WrongState) {
        return Passing() && !met() ? Refuse(refusal, "", reason, "") : *this;
    }

    Preconditions& Offered(Extension extension, zdxResult refusal = zdxResult_WrongState) {
        return Offered(extension, ExtensionName(extension), refusal);
    }

    /// For an extension that the log knows by another name.
    Preconditions& Offered(Extension extension, const char* name, zdxResult refusal = zdxResult_WrongState) {
        return Passing() && !IsAvailable(extension) ? Refuse(refusal, "m_", name, " extension is not available")
                                                    : *this;
    }

    Preconditions& Session(XrSession session) {
        return Require([&] { return session != XR_NULL_HANDLE; }, "m_xrSession == XR_NULL_HANDLE");
    }

    Preconditions& Given(const void* pointer, const char* name, zdxResult refusal = zdxResult_InvalidArgument) {
        return Passing() && pointer == nullptr ? Refuse(refusal, "", name, " == null") : *this;
    }

    /// A caller's array, which may be null only if it has no elements.
    Preconditions& GivenArray(const void* items, uint32_t size, const char* name) {
        return size == 0 ? *this : Given(items, name);
    }

    /// A value of the engine's that OpenXR forbids: InvalidArgument.
    Preconditions& Field(const char* field, LazyTest valid) {
        if (Passing() && !valid()) {
            char function[kNameCapacity];
            m_result = REFUSE_FIELD(ExportName(function), field);
        }
        return *this;
    }

    /// A handle that the engine hands back, which must be one of those that are alive.
    Preconditions& Live(const char* field, const LiveHandles& live, const uint64_t* handle) {
        return Field(field, [&] { return handle != nullptr && live.Contains(*handle); });
    }

    Preconditions& AllLive(const char* field, const LiveHandles& live, const uint64_t* handles, uint32_t count) {
        for (uint32_t i = 0; i < count && Passing(); ++i) {
            Live(field, live, handles + i);
        }
        return *this;
    }

    /// A refusal without a log line.
    Preconditions& RequireQuietly(LazyTest met, zdxResult refusal = zdxResult_WrongState) {
        if (Passing() && !met()) {
            m_result = refusal;
        }
        return *this;
    }

    zdxResult Result() const { return m_result; }

private:
    static constexpr size_t kNameCapacity = 96;

    bool Passing() const { return m_result == zdxResult_Success; }

    Preconditions& Refuse(zdxResult refusal, const char* before, const char* subject, const char* after) {
        Log(zdxLogLevel_Error, m_file, m_line, "[%s] %s%s%s", m_operation, before, subject, after);
        m_result = refusal;
        return *this;
    }

    const char* ExportName(char (&name)[kNameCapacity]) const {
        std::snprintf(name, sizeof name, "zdx_%s", m_operation);
        return name;
    }

    const char* m_operation;
    const char* m_file;
    int m_line;
    zdxResult m_result = zdxResult_Success;
};

inline zdxResult ResultOf(const Preconditions& preconditions) {
    return preconditions.Result();
}

}  // namespace Yot::Util
