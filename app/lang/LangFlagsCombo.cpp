/*
 * Fills the selector with one item per engine position, so an item index equals a language
 * position, and keeps the two in step.
 */
#include "LangFlagsCombo.h"

#include "LanguageEngine.h"

#include <QIcon>
#include <QPixmap>

LangFlagsCombo::LangFlagsCombo(LanguageEngine &engine, QWidget *parent)
    : QComboBox(parent)
    , engine_(engine) {
    setObjectName(QStringLiteral("LangFlagsCombo1"));
    setIconSize(QSize(20, 14));
    fill();
    // activated fires only for user choices, so setCurrentIndex calls from code never reach
    // userPicked and cannot loop.
    connect(this, &QComboBox::activated, this, &LangFlagsCombo::userPicked);
    connect(&engine_, &LanguageEngine::languageChanged, this,
            [this] { setCurrentIndex(engine_.currentLanguage()); });
}

void LangFlagsCombo::fill() {
    for (int i = 0; i < engine_.languageCount(); ++i) {
        // A missing flag leaves the item with an empty icon.
        const QPixmap flag(QStringLiteral(":/images/flags/%1.png").arg(engine_.isoCode(i)));
        addItem(flag.isNull() ? QIcon() : QIcon(flag), engine_.languageName(i));
    }
    setCurrentIndex(engine_.currentLanguage());
}

void LangFlagsCombo::userPicked(int itemIndex) {
    engine_.setCurrentLanguage(itemIndex);
    emit ChangeLanguage(itemIndex);
}
