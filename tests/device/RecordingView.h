/*
 * Fake ImportView that turns each call into plain state a test can check. Label switches, progress
 * positions and device identities are appended to one ordered list of short texts. The latest
 * busy, identified, kind and window states sit in their own fields. A private list holds the
 * labels currently on, in the order they were last switched on. At every message pump an optional
 * hook runs before real Qt events are processed, so a test can act in the middle of an operation.
 */
#pragma once

#include "ImportView.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>

// Records what the device search and the import show, in order, as short texts.
class RecordingView : public ImportView {
public:
    QStringList shown;
    int pumps = 0;
    bool windowVisible = false;
    bool busy = false;
    bool identified = false;
    // A value of -1 in these three fields means the matching call has not come yet.
    int progress = -1;
    int kind = -1;
    int finishedKind = -1;
    std::function<void()> onPump; // runs at every message pump
    // Codes for which kindIsShown answers true; a test can change them before the import runs.
    QList<int> shownKinds{5, 6, 7};
    QList<ImportCounts> reportedCounts;
    // Every line shown, in order, once each time it was switched on.
    QStringList linesShown() const {
        QStringList lines;
        for (const QString &entry : shown)
            if (entry.startsWith('+'))
                lines << entry.mid(1);
        return lines;
    }

    // Returns the enumerator's own name, or an empty string for a value outside the listed ones.
    static QString labelName(ProgressLabel label) {
        switch (label) {
        case ProgressLabel::LabSearch:
            return QStringLiteral("LabSearch");
        case ProgressLabel::LabelFTDI:
            return QStringLiteral("LabelFTDI");
        case ProgressLabel::LabImport:
            return QStringLiteral("LabImport");
        case ProgressLabel::LabNodevice:
            return QStringLiteral("LabNodevice");
        case ProgressLabel::LabError:
            return QStringLiteral("LabError");
        case ProgressLabel::LabLost:
            return QStringLiteral("LabLost");
        case ProgressLabel::LabSkipped:
            return QStringLiteral("LabSkipped");
        case ProgressLabel::LabKindUnknown:
            return QStringLiteral("LabKindUnknown");
        }
        return {};
    }
    // The labels that a person would see now, given the order of the calls.
    QStringList visibleLabels() const { return visible; }

    void setLabelVisible(ProgressLabel label, bool on) override {
        const QString name = labelName(label);
        shown.append((on ? QStringLiteral("+") : QStringLiteral("-")) + name);
        // Removing first and appending only when on keeps each label at most once. A label
        // switched on again moves to the end.
        visible.removeAll(name);
        if (on)
            visible.append(name);
    }
    void processEvents() override {
        ++pumps;
        // The hook sees the pump count already raised, for example 1 at the first pump.
        if (onPump)
            onPump();
        QCoreApplication::processEvents();
    }
    void showProgressWindow() override { windowVisible = true; }
    void hideProgressWindow() override { windowVisible = false; }
    void setProgress(int position) override {
        progress = position;
        shown.append(QStringLiteral("progress %1").arg(position));
    }
    void setBusyCursor(bool on) override { busy = on; }
    void setDeviceIdentified(bool on) override { identified = on; }
    void showDeviceIdentity(const QByteArray &serialNumber, const QByteArray &firmware) override {
        shown.append(QStringLiteral("identity %1 %2")
                         .arg(QString::fromLatin1(serialNumber), QString::fromLatin1(firmware)));
    }
    void setDeviceKind(int code) override { kind = code; }
    void finishImport(int code) override { finishedKind = code; }
    bool kindIsShown(int code) const override { return shownKinds.contains(code); }
    void reportCounts(const ImportCounts &counts) override { reportedCounts.append(counts); }

private:
    QStringList visible;
};
