#pragma once

class QWidget;

// Work that handles events while it runs (an import, the preview, the chart, an export's progress
// window) uses the window's data until it ends: a close asked for meanwhile (the close button, a
// termination signal) waits for that end. Each piece of such work holds a Scope while it runs.
class WorkInProgress {
public:
    explicit WorkInProgress(QWidget *window)
        : window_(window) {}

    class Scope {
    public:
        explicit Scope(WorkInProgress &work);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        WorkInProgress &work_;
    };

    bool running() const { return running_ > 0; }
    // The window is closed once the last running work has ended.
    void closeWhenDone() { closeWhenDone_ = true; }

private:
    QWidget *window_;
    int running_ = 0;
    bool closeWhenDone_ = false;
};
