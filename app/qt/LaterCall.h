// LaterCall: a call made once the events being handled now are done, however often it is asked
// for meanwhile — a window shows its list again after the change that asked for it, not from
// inside the list's own signals.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace pv {

class LaterCall {
public:
    LaterCall(QObject *context, std::function<void()> call) : context_(context), call_(std::move(call)) {}

    void Ask()
    {
        if (asked_)
            return;
        asked_ = true;
        QTimer::singleShot(0, context_, [this] {
            asked_ = false;
            call_();
        });
    }

private:
    QObject *context_;
    std::function<void()> call_;
    bool asked_ = false;
};

} // namespace pv
