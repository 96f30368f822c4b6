#pragma once

#include "platform/posix/File.h"
#include "storage/Error.h"

namespace sumire {

// The common base of the byte streams through which every content item and the settings file travel.
class DataStream {
public:
    enum class Code : std::int32_t {
        NotOpen = 0,
        OpenFailed = 1,
        ReadFailed = 2,
        TooShort = 3,
        SeekFailed = 4,
        WriteFailed = 5,
        WindowTooLong = 6,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    virtual ~DataStream() = default;

protected:
    // Runs one platform file call and turns its failure into the stream error of the operation.
    template <typename Call> static auto platformCall(Code code, Call&& call) -> decltype(call())
    {
        try {
            return call();
        } catch (const File::Failure& failure) {
            ErrorCause cause;
            cause.file = failure.path;
            cause.reason = failure.error;
            cause.writing = code == Code::WriteFailed;
            throw Error(code, std::move(cause));
        }
    }
};

} // namespace sumire
