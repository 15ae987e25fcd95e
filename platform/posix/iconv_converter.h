// One glibc iconv converter, for converting a character at a time (the code-page tables are
// built so).
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace platform {

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~IconvConverter()
    {
        if (Valid())
            iconv_close(m_handle);
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool Valid() const { return m_handle != iconv_t(-1); }

    // Converts the whole of IN; empty on any failure or partial input. RESET_AND_FLUSH puts the
    // converter in its first state before and takes what it holds back after, which converters
    // that keep state between characters need (the single-byte decoders of 1255 and 1258 hold a
    // letter back for a combining mark). Without it the conversion is one call instead of three,
    // a fifth of the time, for the encoders and the double-byte decoders that keep none.
    std::string Convert(std::string_view in, bool resetAndFlush = true)
    {
        if (!Valid())
            return {};
        if (resetAndFlush)
            iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(m_handle, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return {};
        if (resetAndFlush && iconv(m_handle, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
            return {};
        return std::string(buffer, size_t(outPtr - buffer));
    }

private:
    iconv_t m_handle;
};

} // namespace platform
