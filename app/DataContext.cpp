/*
 * Owns the database and the tables built on it, and runs their life cycle: openDatabase first,
 * then openTables, and close (also run by the destructor) at the end. The tables are released in
 * the reverse of their creation order, because the lists are built on the device table. showKind
 * and the reload calls skip any missing table, so they do nothing before openTables or after
 * closeTables.
 */
#include "DataContext.h"

#include "ConfigTable.h"
#include "Database.h"
#include "DeviceTable.h"
#include "FTDIchip.h"
#include "KxError.h"
#include "ListsController.h"
#include "ProgramDatabase.h"

DataContext::DataContext(const MainWindowPlaces &places)
    : places_(places) {}

DataContext::~DataContext() {
    close();
}

void DataContext::openDatabase(const ServerLogin::AskPassword &askPassword) {
    ProgramPath = places_.programPath;
    database_ = std::make_unique<Database>();
    // ProgramDatabase picks and opens the file or server database on the Database object. A
    // failure throws out of openDatabase before the picture, the wrapper and the fields below are
    // set.
    ProgramDatabase{places_.databaseFile, places_.databaseSchema, places_.settingsFile,
                    places_.commandLineDatabase, askPassword}
        .open(*database_);
    // The placeholder picture for objects without one.
    const QString placeholder = ProgramPath + "Puste.jpg";
    // The picture path is built by plain concatenation, so ProgramPath must end with a path
    // separator.
    if (!JpegImagePuste.load(placeholder, "JPG"))
        throw KxError(tr("The picture \"%1\" could not be read. It belongs beside the program; "
                         "reinstall the program to restore it.")
                          .arg(placeholder));
    FtdiRS = new tftdichip();
    FlagaJest = false;
    RodzajZwierzaka = 5;
}

bool DataContext::databaseIsOpen() const {
    return database_ && database_->isOpen();
}

std::optional<int> DataContext::storedLanguage() const {
    if (!databaseIsOpen())
        return std::nullopt;
    // Reads a separate ConfigTable, not config_, so this works before openTables. A read failure
    // gives nothing instead of throwing.
    try {
        ConfigTable stored(database_->connection());
        stored.open();
        return stored.language();
    } catch (const KxError &) {
        return std::nullopt;
    }
}

void DataContext::openTables() {
    config_ = std::make_unique<ConfigTable>(database_->connection());
    config_->open();
    devices_ = std::make_unique<DeviceTable>(database_->connection());
    devices_->open();
    // The device table is placed on the current kind before the lists are built on it.
    devices_->locate(RodzajZwierzaka);
    // The lists hold the device table by reference, which is why closeTables resets the lists
    // first.
    lists_ = std::make_unique<ListsController>(database_->connection(), *devices_, LastSortString,
                                               FlSelect_OT, FlSelect_WT);
}

void DataContext::closeTables() {
    lists_.reset();
    devices_.reset();
    config_.reset();
}

void DataContext::close() {
    closeTables();
    if (database_)
        database_->close();
    // Freeing the wrapper does not close a bridge left open by an import; the system releases it
    // with the process.
    delete FtdiRS;
    // Set back to null, so a later close, such as the destructor's after an explicit close,
    // deletes nothing a second time.
    FtdiRS = nullptr;
}

void DataContext::showKind(int kind) {
    if (devices_)
        devices_->locate(kind);
    // The objects are reloaded even when there is no device table; an empty order is passed on to
    // the lists.
    reloadObjects(QString());
}

void DataContext::reloadObjects(const QString &order) {
    if (lists_)
        lists_->reloadObjects(order);
}

void DataContext::reloadResults(const QString &order) {
    if (lists_)
        lists_->reloadResults(order);
}
