#pragma once

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>

// What the settings file keeps of the main window between runs: its placement, the dates of the
// marking by date, the left panel's width and each list's column positions and widths.
struct StoredLayout {
    struct Column {
        int position = -1;
        int width = -1;
    };

    QRect geometry; // null when never stored
    bool maximized = false;
    QDate dateFrom;          // dtpDataOd.Date
    QDate dateTo;            // dtpDataDo.Date
    int leftPanelWidth = -1; // Panel3.Width
    QList<Column> objectColumns;
    QList<Column> resultColumns;

    // Reads the file; anything missing or unreadable keeps its default, never an error.
    static StoredLayout load(const QString &file);
    // Writes the file; returns false when it could not be written.
    bool save(const QString &file) const;
    // The settings file in the user's configuration folder.
    static QString defaultFile();
};
