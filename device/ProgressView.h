#pragma once

// The status lines of the progress window, which lie on top of each other. The last three close
// an import that did not go as planned: the connection was lost, records were skipped or came
// empty, or the device reported a kind that no list shows.
enum class ProgressLabel {
    LabSearch,
    LabelFTDI,
    LabImport,
    LabNodevice,
    LabError,
    LabLost,
    LabSkipped,
    LabKindUnknown
};

// What the device search needs of the window that shows its progress.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setLabelVisible(ProgressLabel label, bool visible) = 0;
    // Handles all queued window messages, so the windows stay painted and responsive.
    virtual void processEvents() = 0;
};
