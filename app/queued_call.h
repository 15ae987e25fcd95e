// A call a worker thread hands to an object on the window's thread, run from that thread's event
// loop as a queued invokeMethod runs it, and dropped when the object is gone first.
//
// Qt hands the call over under its own lock, which ThreadSanitizer cannot see in a Qt not built
// with it: whatever the call carries would look shared without a lock. Under ThreadSanitizer the
// hand-over is announced to it instead: what the worker wrote before posting is released to the
// receiving side, and Qt's wrapper around the call is left out of its checks.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define WENLOCKE_TSAN_HANDOVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define WENLOCKE_TSAN_HANDOVER 1
#endif
#endif

#ifdef WENLOCKE_TSAN_HANDOVER
#include <sanitizer/tsan_interface.h>
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace wenlocke {

template <class Call>
void PostToThreadOf(QObject* receiver, Call&& call)
{
#ifdef WENLOCKE_TSAN_HANDOVER
    // Whichever thread ends up deleting the call (the window's, or this one when the receiver is
    // gone) does so after the hand-over; this thread keeps no share of it once posted.
    using Box = std::decay_t<Call>;
    std::shared_ptr<Box> box(new Box(std::forward<Call>(call)), [](Box* handed) {
        __tsan_acquire(handed);
        delete handed;
    });
    __tsan_release(box.get());
    __tsan_ignore_thread_begin();
    QMetaObject::invokeMethod(receiver, [box = std::move(box)] {
        __tsan_acquire(box.get());
        (*box)();
    }, Qt::QueuedConnection);
    __tsan_ignore_thread_end();
#else
    QMetaObject::invokeMethod(receiver, std::forward<Call>(call), Qt::QueuedConnection);
#endif
}

} // namespace wenlocke
