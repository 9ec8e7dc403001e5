#pragma once

#include <QString>

// The maker's contact details shown by the contact dialog.
namespace MakerContact {

inline const QString addressDomestic = QStringLiteral("KORVAT S. A.\nul. Polna 12, 99-999 Wzorowo");
inline const QString addressInternational = addressDomestic + QStringLiteral("\nPoland");
inline const QString telephoneDomestic = QStringLiteral("tel. 99 555 01 23");
inline const QString telephoneInternational = QStringLiteral("tel. +48 99 555 01 23");
inline const QString domainPolish = QStringLiteral("www.korvat-polska.example");
inline const QString domainInternational = QStringLiteral("www.korvat.example");
inline const QString email = QStringLiteral("kontakt@korvat.example");

// The web site for a language index (0 English … 5 Russian); the international one otherwise.
QString webSite(int languageIndex);
QString mailLink();

// The social-network pages, one per icon of the dialog (left to right).
inline const QString socialChat = QStringLiteral("https://chat.example/korvat");
inline const QString socialPhotos = QStringLiteral("https://photos.example/korvat");
inline const QString socialVideos = QStringLiteral("https://videos.example/@korvat");
inline const QString socialProfessionals = QStringLiteral("https://professionals.example/company/korvat");

} // namespace MakerContact
