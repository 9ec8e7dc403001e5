#pragma once

#include "DeviceLinkState.h"
#include "MainWindowPlaces.h"
#include "ServerLogin.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class ConfigTable;
class Database;
class DeviceTable;
class ListsController;
class tftdichip;

// The data the main window's commands share: the open database with its configuration, device
// and list tables, the state of the link to the device and the fields the handlers read and
// write. It owns no widget; the window and its command classes reach the data through it.
class DataContext {
    Q_DECLARE_TR_FUNCTIONS(DataContext)

public:
    explicit DataContext(const MainWindowPlaces &places);
    ~DataContext();
    DataContext(const DataContext &) = delete;
    DataContext &operator=(const DataContext &) = delete;

    // --- shared fields ---
    QString ProgramPath;
    tftdichip *FtdiRS = nullptr;
    // ListaPPDev, USBPortSerial and FlagaStop, shared by the device search and the import.
    DeviceLinkState deviceLink;
    bool FlagaJest = false;
    QByteArray DevFirmWare;
    int RodzajZwierzaka = 0;
    std::array<QString, 4> LastSortString;
    bool FlSelect_OT = false;
    bool FlSelect_WT = false;
    QImage JpegImagePuste;

    const MainWindowPlaces &places() const { return places_; }

    // The database (beside the program unless placed elsewhere) in embedded mode, an installed
    // program making it in the user's data folder at the first start; or the server database the
    // command line or the settings name. Then the placeholder picture, the bridge wrapper (no
    // device is opened) and the first kind. Throws KxError when a step fails.
    void openDatabase(const ServerLogin::AskPassword &askPassword);
    bool databaseIsOpen() const;
    // The language stored in the database's configuration, when it can be read.
    std::optional<int> storedLanguage() const;

    // The configuration and device tables on the current kind and the lists; made after the
    // database opened and again after a restore.
    void openTables();
    void closeTables();
    // Lets go of the tables, the database and the bridge wrapper.
    void close();

    // The lists move to the kind's device row (when the table has one) and are read again.
    void showKind(int kind);
    void reloadObjects(const QString &order);
    void reloadResults(const QString &order);

    Database *database() const { return database_.get(); }
    ConfigTable *config() const { return config_.get(); }
    DeviceTable *devices() const { return devices_.get(); }
    ListsController *lists() const { return lists_.get(); }

private:
    MainWindowPlaces places_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<ConfigTable> config_;
    std::unique_ptr<DeviceTable> devices_;
    std::unique_ptr<ListsController> lists_;
};
