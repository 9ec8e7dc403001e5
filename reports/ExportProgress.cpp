#include "ExportProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>

namespace {
constexpr int repaintMs = 100;
}

ExportProgress::ExportProgress(QWidget *parent, const QString &fileName)
    : dialog_(std::make_unique<QProgressDialog>(parent))
    , bar_(new QProgressBar) {
    dialog_->setBar(bar_);
    dialog_->setObjectName(QStringLiteral("ExportProgress"));
    dialog_->setWindowTitle(QFileInfo(fileName).fileName());
    dialog_->setLabelText(QFileInfo(fileName).fileName());
    dialog_->setCancelButton(nullptr);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setRange(0, 0);
    dialog_->setValue(0);
    dialog_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceRepaint_.start();
}

ExportProgress::~ExportProgress() = default;

void ExportProgress::update(int done, int total) {
    const bool totalLearnt = total > 0 && dialog_->maximum() != total;
    if (totalLearnt) {
        dialog_->setRange(0, total);
        bar_->setFormat(QStringLiteral("%v / %m"));
    }
    // A new value repaints the bar at once (its text changes), which would cost more than the
    // page or row it counts: the value is shown a few times a second, and at the end.
    const bool finished = total > 0 && done >= total;
    if (!totalLearnt && !finished && sinceRepaint_.elapsed() < repaintMs)
        return;
    if (total > 0)
        dialog_->setValue(std::min(done, total));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceRepaint_.restart();
}
