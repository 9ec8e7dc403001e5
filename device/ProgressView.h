#pragma once

// The five status lines of the progress window, which lie on top of each other.
enum class ProgressLabel { LabSearch, LabelFTDI, LabImport, LabNodevice, LabError };

// What the device search needs of the window that shows its progress.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setLabelVisible(ProgressLabel label, bool visible) = 0;
    // Handles all queued window messages, so the windows stay painted and responsive.
    virtual void processEvents() = 0;
};
