// A flag set for the life of a scope and cleared when the scope ends, also by an exception: the
// guards that keep a pass from running inside itself.
#pragma once

namespace platform {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace platform
