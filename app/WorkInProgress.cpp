/*
 * Scope counts running work; when the last one ends after closeWhenDone(), the window is closed
 * later from the event loop.
 */
#include "WorkInProgress.h"

#include <QMetaObject>
#include <QWidget>

WorkInProgress::Scope::Scope(WorkInProgress &work)
    : work_(work) {
    ++work_.running_;
}

WorkInProgress::Scope::~Scope() {
    if (--work_.running_ == 0 && work_.closeWhenDone_)
        QMetaObject::invokeMethod(work_.window_, &QWidget::close, Qt::QueuedConnection);
}
